/*
 * Lists the downloaded test records in a string grid and opens report viewers on them. The frame
 * owns the record store (kvi, records, items). The grid's display list maps each data row r to
 * record index getDispLst(r - 1), with row 0 holding the headings. Loading and searching rebuild
 * the display list, then fill, sort and fill again, because sorting reads its keys back from the
 * grid's cell text. Viewers are owned in viewers while open, handed to deleteLater when closed,
 * and deleted at destruction if still pending; grid layout and the linked-report choice persist in
 * an ini file.
 */
#include "Plugins/Reportloom/TReportloomFrame.h"

#include "Components/kvcomp/TkvSort.h"
#include "Components/kvcomp/TkvStringGrid.h"
#include "INSTR/FrameParts.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/DialogFolder.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Reportloom/InstructionTableFiles.h"
#include "Plugins/Reportloom/RecordList.h"
#include "Plugins/Reportloom/TTestReportDisplayForm.h"
#include "Plugins/Reportloom/TdownloadCommStruct.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kColumns = 9;
constexpr int kDefaultWidths[kColumns] = {47, 64, 64, 64, 80, 64, 64, 85, 228};
const char *const kHeadings[kColumns] = {"No.", "Parent ID", "Device ID", "Date", "Description",
                                         "Make", "Model", "Pass", "New"};
// The pass and new columns are drawn as images from their "1"/"0" text, and the date column sorts
// by time rather than text.
constexpr int kPassColumn = 7;
constexpr int kNewColumn = 8;
constexpr int kDateColumn = 3;

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Every bottom button gets the same minimum size of 105 by 41 pixels.
    button->setMinimumSize(105, 41);
    return button;
}

// Stops the grid from repainting while the frame refills it, and repaints it once at the end.
class RedrawSuspension {
public:
    // Remembers whether updates were enabled and restores that state rather than forcing them on,
    // so a suspension nested in another does not repaint early.
    explicit RedrawSuspension(QWidget &widget) : widget_(widget), was_(widget.updatesEnabled())
    {
        widget_.setUpdatesEnabled(false);
    }
    ~RedrawSuspension()
    {
        widget_.setUpdatesEnabled(was_);
        widget_.update();
    }

private:
    QWidget &widget_;
    bool was_;
};

} // namespace

// The store arrays are sized to capacity once, and replaceRecords overwrites them in place. The
// view actions stay disabled until fillGrid finds rows. Settings load after buildForm because they
// apply to the grid and the checkbox.
TReportloomFrame::TReportloomFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner), hostInfo(hostInfo), hostPaths(hostPaths), settingsPath(kv::programPath("reportloom.ini")),
      passImage(":/reportloom/PASS.xpm"), failImage(":/reportloom/FAIL.xpm"), newImage(":/reportloom/NEW.xpm"),
      searchCancelActive(":/reportloom/BMP_SEARCHCANCEL_ACTIVE.xpm"),
      searchCancelInactive(":/reportloom/BMP_SEARCHCANCEL_INACTIVE.xpm"), records(MAX_TEST_RECORDS),
      items(MAX_PROCEDURE_ITEMS)
{
    buildForm();
    connectHandlers();
    tbView->setEnabled(false);
    pmView->setEnabled(false);
    pmSelectAll->setEnabled(false);
    loadSettings();
}

// Saves settings, destroys the still-open viewers, then deletes the closed viewers whose
// deleteLater has not yet run; a QPointer whose object is already gone yields null, and deleting
// null does nothing.
TReportloomFrame::~TReportloomFrame()
{
    saveSettings();
    viewers.clear();
    for (const QPointer<TTestReportDisplayForm> &viewer : closedViewers)
        delete viewer.data();
    kv::htmlHelpCloseAll();
}

void TReportloomFrame::buildForm()
{
    setObjectName("ReportloomFrame");
    resize(790, 594);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TitlePanel = new QLabel("Test Reports", this);
    TitlePanel->setObjectName("TitlePanel");
    QFont bold = TitlePanel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    TitlePanel->setFont(bold);
    TitlePanel->setAlignment(Qt::AlignCenter);
    TitlePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    TitlePanel->setMinimumHeight(TitlePanel->fontMetrics().height() + 12);
    layout->addWidget(TitlePanel);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    tbView = new QToolButton(ToolBar1);
    tbView->setObjectName("tbView");
    tbView->setText("View");
    tbView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    tbView->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbView->setToolTip("View Selected Test Reports");
    ToolBar1->addWidget(tbView);
    ToolBar1->addSeparator();
    CheckBoxLinked = new QCheckBox("Create linked reports", ToolBar1);
    CheckBoxLinked->setObjectName("CheckBoxLinked");
    CheckBoxLinked->setToolTip("Save test reports with the same Parent ID into one text file");
    ToolBar1->addWidget(CheckBoxLinked);
    auto *spacer = new QWidget(ToolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(spacer);
    auto *searchPanel = new QWidget(ToolBar1);
    searchPanel->setObjectName("PanelSearch");
    auto *searchLayout = new QHBoxLayout(searchPanel);
    searchLayout->setContentsMargins(4, 0, 4, 0);
    LabelSearch = new QLabel("Search", searchPanel);
    LabelSearch->setObjectName("LabelSearch");
    EditSearch = new QLineEdit(searchPanel);
    EditSearch->setObjectName("EditSearch");
    EditSearch->setToolTip("Search test records for Parent ID, Device ID, Description, Make, or Model");
    EditSearch->setMinimumWidth(180);
    ImageSearchCancel = new QLabel(searchPanel);
    ImageSearchCancel->setObjectName("ImageSearchCancel");
    ImageSearchCancel->setPixmap(searchCancelInactive);
    ImageSearchCancel->setToolTip("Cancel Search");
    ImageSearchCancel->setAttribute(Qt::WA_Hover);
    searchLayout->addWidget(LabelSearch);
    searchLayout->addWidget(EditSearch);
    searchLayout->addWidget(ImageSearchCancel);
    ToolBar1->addWidget(searchPanel);
    layout->addWidget(ToolBar1);

    sgReports = new TkvStringGrid(this);
    sgReports->setObjectName("sgReports");
    sgReports->setColCount(kColumns);
    // The headings row plus one blank data row, the same shape fillGrid leaves for an empty list.
    sgReports->setRowCount(2);
    for (int col = 0; col < kColumns; ++col) {
        sgReports->setCells(col, 0, kHeadings[col]);
        sgReports->setColWidths(col, kDefaultWidths[col]);
    }
    pmReports = new QMenu(this);
    pmReports->setObjectName("pmReports");
    pmView = pmReports->addAction("&View Selected Test Reports");
    pmView->setObjectName("pmView");
    pmReports->addSeparator();
    pmSelectAll = pmReports->addAction("Select &All");
    pmSelectAll->setObjectName("pmSelectAll");
    pmSelectAll->setShortcut(QKeySequence("Ctrl+A"));
    // The grid shows this menu as its context menu.
    sgReports->PopupMenu = pmReports;
    layout->addWidget(sgReports, 1);

    auto *bottom = new QFrame(this);
    bottom->setObjectName("PanelBottom");
    bottom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *bottomLayout = new QHBoxLayout(bottom);
    LabelTestRecCount = new QLabel(bottom);
    LabelTestRecCount->setObjectName("LabelTestRecCount");
    // The label is made wide enough for "170 Test Reports" plus 8 pixels.
    LabelTestRecCount->setMinimumWidth(LabelTestRecCount->fontMetrics().horizontalAdvance("170 Test Reports") + 8);
    BtnOpen = makeButton(bottom, "BtnOpen", "Open Existing");
    BtnDownload = makeButton(bottom, "BtnDownload", "Download\nTest Reports");
    BtnHelp = makeButton(bottom, "BtnHelp", "Help");
    BtnExit = makeButton(bottom, "BtnExit", "Return To\nMain Window");
    bottomLayout->addWidget(LabelTestRecCount);
    bottomLayout->addStretch(1);
    for (QPushButton *button : {BtnOpen, BtnDownload, BtnHelp, BtnExit})
        bottomLayout->addWidget(button);
    layout->addWidget(bottom);
    // The grid's default column widths are taken from its size within the frame.
    layout->activate();
}

void TReportloomFrame::connectHandlers()
{
    connect(tbView, &QToolButton::clicked, this, &TReportloomFrame::BtnViewClick);
    connect(pmView, &QAction::triggered, this, &TReportloomFrame::BtnViewClick);
    connect(pmSelectAll, &QAction::triggered, this, &TReportloomFrame::pmSelectAllClick);
    connect(EditSearch, &QLineEdit::textChanged, this, &TReportloomFrame::EditSearchChange);
    connect(sgReports, &TkvStringGrid::headerClicked, this, &TReportloomFrame::sgReportsHeaderClick);
    // The model row is shifted by one into the frame's numbering, where row 0 is the headings;
    // this is the range sgReportsDblClick checks.
    connect(sgReports, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { sgReportsDblClick(index.row() + 1); });
    connect(BtnOpen, &QPushButton::clicked, this, &TReportloomFrame::BtnOpenClick);
    connect(BtnDownload, &QPushButton::clicked, this, &TReportloomFrame::BtnDownloadClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TReportloomFrame::BtnHelpClick);
    connect(BtnExit, &QPushButton::clicked, this, &TReportloomFrame::BtnExitClick);
    // Every cell draw calls drawResultCell, which paints only the pass and new data cells.
    sgReports->OnDrawCell = [this](QPainter &painter, int col, int row, const QRect &rect, unsigned state) {
        drawResultCell(painter, col, row, rect, state);
    };
    sgReports->installEventFilter(this);
    sgReports->viewport()->installEventFilter(this);
    // Mouse tracking delivers MouseMove without a pressed button, which the hover hint needs.
    sgReports->viewport()->setMouseTracking(true);
    ImageSearchCancel->installEventFilter(this);
}

bool TReportloomFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageSearchCancel) {
        if (event->type() == QEvent::Enter)
            ImageSearchCancel->setPixmap(searchCancelActive);
        else if (event->type() == QEvent::Leave)
            ImageSearchCancel->setPixmap(searchCancelInactive);
        else if (event->type() == QEvent::MouseButtonRelease)
            ImageSearchCancelClick();
    } else if (watched == sgReports && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter on the grid view the selection and are consumed, so the grid does not
        // also act on the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnViewClick();
            return true;
        }
    } else if (watched == sgReports->viewport() && event->type() == QEvent::MouseMove) {
        showCellHint(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    // Every event not consumed above still reaches the base filter, including the hover and mouse
    // events handled here.
    return Tkv480Frame::eventFilter(watched, event);
}

// --- settings ------------------------------------------------------------------------------------

void TReportloomFrame::loadSettings()
{
    kv::TIniFile ini(settingsPath);
    sgReports->loadGridSettings(&ini);
    // Saved widths narrower than their headings are widened after loading.
    sgReports->growColumnsToHeaders();
    // Nothing writes this key: the list opens descending unless the file says 1.
    sgReports->ascending = ini.ReadInteger(objectName().toStdString(), "ASCENDING", 0) == 1;
    // Only a stored 1 checks the box; a missing key leaves it clear.
    CheckBoxLinked->setChecked(ini.ReadInteger(objectName().toStdString(), "LINK_REPORTS", 0) == 1);
}

void TReportloomFrame::saveSettings()
{
    kv::TIniFile ini(settingsPath);
    sgReports->saveGridSettings(&ini);
    ini.WriteInteger(objectName().toStdString(), "LINK_REPORTS", CheckBoxLinked->isChecked() ? 1 : 0);
}

// --- the record store ----------------------------------------------------------------------------

int TReportloomFrame::recordCount() const
{
    // The count from the identification record, clamped to the store's capacity, so a larger count
    // never indexes past records.
    return std::min<int>(kvi.recordCount, MAX_TEST_RECORDS);
}

int TReportloomFrame::itemCount() const
{
    return std::min<int>(kvi.itemCount, MAX_PROCEDURE_ITEMS);
}

void TReportloomFrame::replaceRecords(const KVI &identification, const std::vector<TEST_REC> &received,
                                      const std::vector<PR_DATA> &receivedItems)
{
    // The whole store is reset before the copy, so records from an earlier download do not survive
    // past the new count; input beyond capacity is dropped.
    kvi = identification;
    std::fill(records.begin(), records.end(), TEST_REC{});
    std::copy_n(received.begin(), std::min(received.size(), records.size()), records.begin());
    std::fill(items.begin(), items.end(), PR_DATA{});
    std::copy_n(receivedItems.begin(), std::min(receivedItems.size(), items.size()), items.begin());

    // Clearing the search emits textChanged, which runs EditSearchChange against the new store;
    // the full display list built next replaces whatever that produced.
    if (!EditSearch->text().isEmpty())
        EditSearch->clear();
    fillDisplayList();
    // The first fill puts the cell text in the grid for sortGrid to read, and the second shows the
    // sorted order.
    fillGrid();
    sortGrid();
    fillGrid();
    if (sgReports->getDispLstSize() > 0) {
        sgReports->setSelLstSize();
        sgReports->selectRow(sgReports->Row());
    }
}

// --- the list --------------------------------------------------------------------------------------

void TReportloomFrame::fillDisplayList()
{
    sgReports->clearDispLst();
    for (int d = 0; d < recordCount(); ++d)
        sgReports->addDispLst(d);
}

void TReportloomFrame::fillGrid()
{
    {
        const RedrawSuspension suspended(*sgReports);
        const int shown = sgReports->getDispLstSize();
        // Example: 3 shown records give 4 rows; none gives 2 rows, with row 1 blanked.
        sgReports->setRowCount(shown > 0 ? shown + 1 : 2);
        if (shown == 0)
            sgReports->setRowCells(1, {});
        for (int position = 0; position < shown; ++position) {
            const int d = sgReports->getDispLst(position);
            QStringList cells;
            for (const std::string &text : recordCells(records[d], d))
                cells << kv::fromAnsi(text);
            sgReports->setRowCells(position + 1, cells);
        }
        // Dates and names are never cut: a column too narrow for what it holds grows.
        sgReports->growColumnsToContents();
        // Shows the total stored count; EditSearchChange replaces it with the match count
        // afterwards.
        LabelTestRecCount->setText(QString::fromStdString(testReportCountText(recordCount())));
        tbView->setEnabled(shown > 0);
        pmView->setEnabled(shown > 0);
        pmSelectAll->setEnabled(shown > 0);
    }
    sgReports->viewport()->update();
}

void TReportloomFrame::sortGrid()
{
    const int col = sgReports->sortCol;
    // A sortCol outside 0 to 8, such as when no column has been chosen, leaves the order as it is.
    if (col < 0 || col >= kColumns)
        return;
    const int shown = sgReports->getDispLstSize();
    std::vector<TkvSort> keys(shown);
    for (int position = 0; position < shown; ++position) {
        const int d = sgReports->getDispLst(position);
        const std::string cell = kv::toAnsi(sgReports->Cells(col, position + 1));
        // Column 0 sorts by record index, the date column by the dateTimeKey of its text, and the
        // other columns by text; each key carries d, so the display list is reordered by record.
        if (col == 0)
            keys[position].setNumberKey(d, d);
        else if (col == kDateColumn)
            keys[position].setNumberKey(static_cast<double>(dateTimeKey(cell)), d);
        else
            keys[position].setTextKey(cell, d);
    }
    const bool byNumber = col == 0 || col == kDateColumn;
    sortDisplayList(*sgReports, std::move(keys), byNumber ? &TkvSort::numberLess : &TkvSort::textLess,
                    sgReports->ascending);
}

void TReportloomFrame::sgReportsHeaderClick(int col)
{
    // Example: clicking Date twice sorts ascending and then descending; clicking another column
    // starts ascending again.
    if (col == sgReports->sortCol) {
        sgReports->ascending = !sgReports->ascending;
    } else {
        sgReports->sortCol = col;
        sgReports->ascending = true;
    }
    if (sgReports->getDispLstSize() > 0) {
        sortGrid();
        fillGrid();
    }
    sgReports->horizontalHeader()->viewport()->update();
    sgReports->viewport()->update();
}

void TReportloomFrame::EditSearchChange()
{
    // With no records the list stays as replaceRecords left it.
    if (recordCount() == 0)
        return;
    const std::string key = kv::AnsiUpperCase(kv::toAnsi(EditSearch->text()));
    sgReports->clearDispLst();
    for (int d = 0; d < recordCount(); ++d)
        if (recordMatches(records[d], key))
            sgReports->addDispLst(d);
    fillGrid();
    sortGrid();
    fillGrid();
    // The label shows how many records match, not the total.
    LabelTestRecCount->setText(QString::fromStdString(testReportCountText(sgReports->getDispLstSize())));
}

void TReportloomFrame::ImageSearchCancelClick()
{
    // An empty search has nothing to clear and emits no textChanged.
    if (EditSearch->text().isEmpty())
        return;
    {
        const RedrawSuspension suspended(*sgReports);
        // Clearing emits textChanged, so EditSearchChange rebuilds the list while redraws are
        // suspended, and the grid repaints once afterwards.
        EditSearch->clear();
    }
    sgReports->viewport()->update();
}

void TReportloomFrame::drawResultCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state)
{
    if (row < 1 || (col != kPassColumn && col != kNewColumn) || sgReports->getDispLstSize() == 0)
        return;
    // Selected cells use the highlight colour, even rows altRowColor and odd rows white.
    const QColor background = (state & TkvStringGrid::gdSelected) ? sgReports->palette().color(QPalette::Highlight)
                              : row % 2 == 0                         ? sgReports->altRowColor
                                                                     : QColor(Qt::white);
    painter.fillRect(rect, background);
    const QString text = sgReports->Cells(col, row);
    const QPixmap *image = nullptr;
    // In the pass column "1" draws the pass image, "0" the fail image, and any other text nothing;
    // the new column draws an image only for "1".
    if (col == kPassColumn)
        image = text == "1" ? &passImage : text == "0" ? &failImage : nullptr;
    else if (text == "1")
        image = &newImage;
    // Centred both ways: the rows are taller than the images, which would otherwise sit in the
    // upper half of their row.
    if (image)
        painter.drawPixmap(rect.left() + (rect.width() - image->width()) / 2,
                           rect.top() + (rect.height() - image->height()) / 2, *image);
}

void TReportloomFrame::showCellHint(const QPoint &pos)
{
    int col = -1, row = -1;
    // The hint is given only over data rows while records are shown, and never for the image
    // columns; an empty string clears the tooltip.
    const bool onData = sgReports->MouseToCell(pos, col, row) && row >= 1 && sgReports->getDispLstSize() > 0;
    const QString hint = onData && col != kPassColumn && col != kNewColumn ? sgReports->Cells(col, row).trimmed() : QString();
    sgReports->viewport()->setToolTip(hint);
}

// --- view, select all, open -----------------------------------------------------------------------

std::vector<int> TReportloomFrame::selectedRecords() const
{
    // Record indices in display order: with rows 2 and 5 selected, the result is getDispLst(1),
    // then getDispLst(4).
    std::vector<int> selected;
    for (int row = 1; row <= sgReports->getDispLstSize(); ++row)
        if (sgReports->isRowSelected(row))
            selected.push_back(sgReports->getDispLst(row - 1));
    return selected;
}

void TReportloomFrame::BtnViewClick()
{
    const std::vector<int> selected = selectedRecords();
    if (selected.empty())
        return;
    // The signal is emitted before the viewer opens, with the same linked choice the viewer
    // receives.
    emit viewRequested(selected, CheckBoxLinked->isChecked());
    openViewer(std::make_unique<TTestReportDisplayForm>(nullptr, selected, kvi, records, items,
                                                        CheckBoxLinked->isChecked()));
}

void TReportloomFrame::openViewer(std::unique_ptr<TTestReportDisplayForm> viewer)
{
    // Connected before show, so the viewer's close always reaches viewerClosed; the frame then
    // owns the viewer in viewers.
    connect(viewer.get(), &TTestReportDisplayForm::closed, this, &TReportloomFrame::viewerClosed);
    viewer->show();
    viewers.push_back(std::move(viewer));
}

void TReportloomFrame::viewerClosed(TTestReportDisplayForm *viewer)
{
    for (auto it = viewers.begin(); it != viewers.end(); ++it) {
        if (it->get() == viewer) {
            // Freed once its close has been handled.
            TTestReportDisplayForm *closed = it->release();
            closed->deleteLater();
            // Entries whose viewer is already deleted are dropped, so the list keeps only pending
            // deletions; a viewer not found in viewers is ignored.
            std::erase_if(closedViewers, [](const QPointer<TTestReportDisplayForm> &gone) { return gone.isNull(); });
            closedViewers.emplace_back(closed);
            viewers.erase(it);
            return;
        }
    }
}

void TReportloomFrame::sgReportsDblClick(int row)
{
    // The headings row and rows past the list are ignored.
    if (row < 1 || row > sgReports->getDispLstSize())
        return;
    const std::vector<int> one = {sgReports->getDispLst(row - 1)};
    emit viewRequested(one, CheckBoxLinked->isChecked());
    openViewer(std::make_unique<TTestReportDisplayForm>(nullptr, one, kvi, records, items, CheckBoxLinked->isChecked()));
}

void TReportloomFrame::pmSelectAllClick()
{
    for (int row = 1; row <= sgReports->getDispLstSize(); ++row)
        sgReports->selectRow(row);
}

void TReportloomFrame::BtnOpenClick()
{
    QFileDialog OpenDialogTestReport(nullptr, "Open", kv::dialogStartFolder(QString::fromStdString(kv::programDir())),
                                     "Text files (*.txt *.TXT)");
    OpenDialogTestReport.setObjectName("OpenDialogTestReport");
    OpenDialogTestReport.setOption(QFileDialog::DontUseNativeDialog);
    // AnyFile accepts a typed name that does not exist, which is why the name is checked with
    // fileExists before opening.
    OpenDialogTestReport.setFileMode(QFileDialog::AnyFile);
    OpenDialogTestReport.setAcceptMode(QFileDialog::AcceptOpen);
    if (kv::showModal(OpenDialogTestReport) != kv::mrOk || OpenDialogTestReport.selectedFiles().isEmpty())
        return;
    const QString name = OpenDialogTestReport.selectedFiles().first();
    if (kv::fileExists(name.toStdString())) {
        emit openRequested(name);
        // When the viewer constructor throws a std::exception, its message is shown and no viewer
        // is added.
        try {
            openViewer(std::make_unique<TTestReportDisplayForm>(nullptr, name.toStdString()));
        } catch (const std::exception &error) {
            kv::messageBox(error.what(), "Error", kv::MB_OK | kv::MB_ICONSTOP);
        }
    } else
        kv::messageBox("The file " + kv::toAnsi(name) + " does not exist.", "File does not exist",
                       kv::MB_OK | kv::MB_ICONWARNING);
}

// --- help and return -------------------------------------------------------------------------------

void TReportloomFrame::BtnHelpClick()
{
    try {
        // Any failure to open the help file is ignored.
        kv::htmlHelp(kv::programPath("Reportloom.CHM"), "Reportloom.html");
    } catch (...) {
    }
}

void TReportloomFrame::BtnExitClick()
{
    returnToHomeFrame(*this, hostInfo);
}

// --- download files --------------------------------------------------------------------------------

void TReportloomFrame::writeDownloadFiles(const reportloom::TdownloadCommStruct &request)
{
    // The string_views point into the request's and the frame's memory, which stay alive until
    // saveDownloadFiles returns.
    const auto bytes = [](const void *data, std::size_t size) {
        return std::string_view(static_cast<const char *>(data), size);
    };
    std::vector<DownloadFile> files;
    // The instruction tables are written only when they were received, and their entries carry
    // true where the kvi, rec and pdi entries do not.
    if (request.masterReceived)
        files.push_back({masterTablePath(), bytes(request.masterImage.data(), request.masterImage.size()), true});
    if (request.proprietaryReceived)
        files.push_back(
            {proprietaryTablePath(), bytes(request.proprietaryImage.data(), request.proprietaryImage.size()), true});
    files.push_back({kv::programPath("DATA\\kvi.dat"), bytes(&kvi, sizeof kvi)});
    // Only the counted records are saved: 3 records write 3 × sizeof(TEST_REC) bytes, the same way
    // pdi.dat takes itemCount() items.
    files.push_back({kv::programPath("DATA\\rec.dat"), bytes(records.data(), sizeof(TEST_REC) * recordCount())});
    files.push_back({kv::programPath("DATA\\pdi.dat"), bytes(items.data(), sizeof(PR_DATA) * itemCount())});
    saveDownloadFiles(files);
}
