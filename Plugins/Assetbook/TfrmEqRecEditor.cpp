/*
 * Edits the equipment records in place, one at a time, beside a sortable and searchable grid of
 * test procedures. The constructor builds the form and fills procList with every procedure whose
 * title is not "(UNUSED)". It then restores the grid widths, the sort and the position from the
 * settings file, and shows currentRecord through gotoRecord(-1). Previous and Next follow the
 * owner frame's grid rows through rowIndex_, storing the shown texts into the record before the
 * next one is shown. A procedure picked in the grid is written to the record only by OK.
 */
#include "Plugins/Assetbook/TfrmEqRecEditor.h"

#include "Platform/AnsiText.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/AssetbookSettings.h"
#include "Plugins/Assetbook/EquipSortKeys.h"
#include "Plugins/Assetbook/GridCellDelegate.h"
#include "Plugins/Assetbook/SortArrowHeader.h"
#include "Plugins/Assetbook/TAssetbookFrame.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Character limit of the procedure search box.
constexpr int SearchLength = 41;

// A memo that keeps its text on one line and within its field's length: line breaks typed or
// pasted are dropped.
class OneLineMemo : public QPlainTextEdit {
public:
    OneLineMemo(QWidget *parent, int maxLength) : QPlainTextEdit(parent), maxLength_(maxLength)
    {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Cuts any text longer than maxLength_; the blocker stops setPlainText from firing this
        // handler again. With 63, a paste that makes 70 characters keeps the first 63 and puts the
        // cursor at the end.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (toPlainText().size() > maxLength_) {
                const QSignalBlocker block(this);
                setPlainText(toPlainText().left(maxLength_));
                moveCursor(QTextCursor::End);
            }
        });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return and Enter are swallowed, so no line break can be typed.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
        QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        // Pastes arrive here with their line-break characters stripped; the length cut then
        // follows from the textChanged handler.
        QString text = source->text();
        text.remove('\r').remove('\n');
        insertPlainText(text);
    }

private:
    int maxLength_;
};

QLabel *fieldLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Settings key for one column; column 1 gives COL_1_WIDTH.
std::string widthKey(int column)
{
    return "COL_" + std::to_string(column) + "_WIDTH";
}

} // namespace

TfrmEqRecEditor::TfrmEqRecEditor(QWidget *owner, TAssetbookFrame &frame, std::vector<TequipRec> &records,
                                 const TestProcTitles &testProcTitles, const std::vector<std::uint32_t> &rowIndex)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), frame_(frame),
      records_(records), titles_(testProcTitles), rowIndex_(rowIndex)
{
    // The custom captions must be loaded before buildForm, which labels the three custom memos
    // with them.
    customNames_ = assetbook::loadCustomFieldNames();
    // procList must be filled before sortProcList and the first fillProcGrid.
    allUsedProcedures();
    buildForm();
    connectHandlers();

    const kv::TIniFile ini(assetbook::settingsPath());
    const int top = ini.ReadInteger("EQEDITOR", "TOP", -1);
    const int left = ini.ReadInteger("EQEDITOR", "LEFT", -1);
    // -1 marks a position never saved; the dialog is then centred on the primary screen's
    // available area.
    if (top == -1 || left == -1) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(left, top);
    }
    // The grid settings supply procSortColumn and procSortAscending, which sortProcList reads.
    loadGridSettings();
    sortProcList();
    editCancelled = 0;
    currentRecord = 0;
    // -1 shows currentRecord (0) without storeFields, so the still empty edits are never written
    // over record 0.
    gotoRecord(-1);
}

TfrmEqRecEditor::~TfrmEqRecEditor()
{
    // Saves widths, sort and position when the dialog is destroyed, in addition to what done
    // saves.
    saveGridSettings();
}

void TfrmEqRecEditor::buildForm()
{
    setObjectName("TfrmEqRecEditor");
    setWindowTitle("Equipment Record Editor");
    auto *outer = new QVBoxLayout(this);

    lblEquipRecDetails = new QLabel("Equipment Record", this);
    lblEquipRecDetails->setObjectName("lblEquipRecDetails");
    QFont bold = lblEquipRecDetails->font();
    bold.setBold(true);
    lblEquipRecDetails->setFont(bold);
    outer->addWidget(lblEquipRecDetails);

    auto *middle = new QHBoxLayout;
    scrlDetails = new QScrollArea(this);
    scrlDetails->setObjectName("scrlDetails");
    scrlDetails->setWidgetResizable(true);
    auto *details = new QWidget;
    auto *fields = new QVBoxLayout(details);
    const auto addEdit = [&](const char *name, const char *labelName, const QString &caption, int length) {
        fields->addWidget(fieldLabel(details, labelName, caption));
        auto *edit = new QLineEdit(details);
        edit->setObjectName(name);
        edit->setMaxLength(length);
        fields->addWidget(edit);
        return edit;
    };
    const auto addMemo = [&](const char *name, QLabel *label) {
        fields->addWidget(label);
        // 63 is the 64-byte buffer of the description and custom fields, less the NUL.
        auto *memo = new OneLineMemo(details, 63);
        memo->setObjectName(name);
        // Two lines tall plus padding, so long text wraps into view.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 2 + 12);
        fields->addWidget(memo);
        return memo;
    };
    // The edit lengths are the field buffer sizes less the NUL: 18 - 1 for the control number, 22
    // - 1 for manufacturer and model.
    txtControlNum = addEdit("txtControlNum", "lblControlNum", "Device Control Number:", 17);
    txtManufacturer = addEdit("txtManufacturer", "lblManufacturer", "Device Manufacturer:", 21);
    txtModel = addEdit("txtModel", "lblModel", "Device Model:", 21);
    txtDescription = addMemo("txtDescription", fieldLabel(details, "lblDescription", "Device Description:"));
    lblCustom1 = fieldLabel(details, "lblCustom1", kv::fromAnsi(customNames_[0]));
    txtCustom1 = addMemo("txtCustom1", lblCustom1);
    lblCustom2 = fieldLabel(details, "lblCustom2", kv::fromAnsi(customNames_[1]));
    txtCustom2 = addMemo("txtCustom2", lblCustom2);
    lblCustom3 = fieldLabel(details, "lblCustom3", kv::fromAnsi(customNames_[2]));
    txtCustom3 = addMemo("txtCustom3", lblCustom3);
    fields->addStretch();
    scrlDetails->setWidget(details);
    middle->addWidget(scrlDetails, 1);

    PanelTestProcedure = new QWidget(this);
    PanelTestProcedure->setObjectName("PanelTestProcedure");
    auto *procedure = new QVBoxLayout(PanelTestProcedure);
    procedure->setContentsMargins(0, 0, 0, 0);
    procedure->addWidget(fieldLabel(PanelTestProcedure, "lblTestProcedure", "Test Procedure"));
    txtTestProcedure = new QLabel(PanelTestProcedure);
    txtTestProcedure->setObjectName("txtTestProcedure");
    // The styled frame of the list below it: a plain sunken panel draws its right and bottom edges in
    // the window colour it is filled with, so the field would seem to run on to the dialog's edge.
    txtTestProcedure->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    txtTestProcedure->setTextFormat(Qt::PlainText);
    txtTestProcedure->setAutoFillBackground(true);
    txtTestProcedure->setBackgroundRole(QPalette::Base);
    // Half the width of 44 'W' characters, which keeps room for about 22 wide characters.
    txtTestProcedure->setMinimumWidth(txtTestProcedure->fontMetrics().horizontalAdvance(QString(44, 'W')) / 2);
    procedure->addWidget(txtTestProcedure);
    procedure->addWidget(fieldLabel(PanelTestProcedure, "lblTestProcList", "Test Procedure List"));
    lstTestProc = new QTableWidget(1, 2, PanelTestProcedure);
    lstTestProc->setObjectName("lstTestProc");
    sortUpBitmap = sortArrowBitmap(true);
    sortDownBitmap = sortArrowBitmap(false);
    procHeader_ = new SortArrowHeader(lstTestProc);
    procHeader_->setSortBitmaps(sortUpBitmap, sortDownBitmap);
    lstTestProc->setHorizontalHeader(procHeader_);
    lstTestProc->setItemDelegate(new GridCellDelegate(false, lstTestProc));
    lstTestProc->setHorizontalHeaderLabels({"No.", "Title"});
    lstTestProc->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstTestProc->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTestProc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstTestProc->verticalHeader()->hide();
    // Rows are at least 15 pixels, or the font height plus 2 when that is taller.
    lstTestProc->verticalHeader()->setDefaultSectionSize(std::max(15, lstTestProc->fontMetrics().height() + 2));
    // The title column takes what the number column leaves of the grid, whatever the dialog's size.
    lstTestProc->horizontalHeader()->setStretchLastSection(true);
    lstTestProc->setWordWrap(false);
    // A title press sorts; it selects nothing.
    disconnect(lstTestProc->horizontalHeader(), SIGNAL(sectionPressed(int)), lstTestProc, SLOT(selectColumn(int)));
    // Dragging across the header would also select columns, so that connection is removed as well.
    disconnect(lstTestProc->horizontalHeader(), SIGNAL(sectionEntered(int)), lstTestProc, nullptr);
    procedure->addWidget(lstTestProc, 1);
    auto *search = new QHBoxLayout;
    search->addWidget(fieldLabel(PanelTestProcedure, "lblSearch", "Search:"));
    txtTestProcSearch = new QLineEdit(PanelTestProcedure);
    txtTestProcSearch->setObjectName("txtTestProcSearch");
    txtTestProcSearch->setMaxLength(SearchLength);
    search->addWidget(txtTestProcSearch, 1);
    btnSearch = button(PanelTestProcedure, "btnSearch", "Search");
    btnClearSearch = button(PanelTestProcedure, "btnClearSearch", "Clear");
    search->addWidget(btnSearch);
    search->addWidget(btnClearSearch);
    procedure->addLayout(search);
    middle->addWidget(PanelTestProcedure, 1);
    outer->addLayout(middle, 1);

    PanelControls = new QWidget(this);
    PanelControls->setObjectName("PanelControls");
    auto *controls = new QHBoxLayout(PanelControls);
    btnPrev = button(PanelControls, "btnPrev", "Previous");
    btnNext = button(PanelControls, "btnNext", "Next");
    btnOk = button(PanelControls, "btnOk", "OK");
    btnCancel = button(PanelControls, "btnCancel", "Cancel");
    controls->addWidget(btnPrev);
    controls->addWidget(btnNext);
    controls->addStretch();
    controls->addWidget(btnOk);
    controls->addWidget(btnCancel);
    outer->addWidget(PanelControls);

    // With no button auto-default, Return in an edit triggers no button; the search box handles
    // Return itself.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    btnSearch->setAutoDefault(false);
    btnClearSearch->setAutoDefault(false);
    btnPrev->setAutoDefault(false);
    btnNext->setAutoDefault(false);
    // At least 534 by 445, or larger if the layout asks for more.
    resize(std::max(534, sizeHint().width()), std::max(445, sizeHint().height()));
}

void TfrmEqRecEditor::connectHandlers()
{
    connect(btnPrev, &QPushButton::clicked, this, &TfrmEqRecEditor::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmEqRecEditor::btnNextClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEqRecEditor::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmEqRecEditor::btnCancelClick);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmEqRecEditor::btnSearchClick);
    connect(btnClearSearch, &QPushButton::clicked, this, &TfrmEqRecEditor::btnClearSearchClick);
    // Return in the search box moves the focus to Search and runs the search.
    connect(txtTestProcSearch, &QLineEdit::returnPressed, this, [this] {
        btnSearch->setFocus();
        btnSearchClick();
    });
    connect(lstTestProc, &QTableWidget::cellClicked, this, [this](int row, int) { lstTestProcClick(row); });
    // Header clicks go to the sort toggle, since buildForm removed the header's column selection.
    connect(lstTestProc->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmEqRecEditor::lstTestProcMouseDown);
}

void TfrmEqRecEditor::loadGridSettings()
{
    const kv::TIniFile ini(assetbook::settingsPath());
    const int columns = lstTestProc->columnCount();
    // The default width splits the grid (at least 240 wide) into columns + 1 parts; a 300-wide
    // grid with 2 columns gives 100.
    const int defaultWidth = std::max(lstTestProc->width(), 240) / (columns + 1);
    for (int i = 0; i < columns - 1; ++i) // the last column takes what is left
        lstTestProc->setColumnWidth(i, std::max(ini.ReadInteger("EDITGRID", widthKey(i), defaultWidth),
                                                lstTestProc->horizontalHeader()->sectionSizeHint(i)));
    // A missing SORTASC reads as 0, which means descending.
    procSortAscending = ini.ReadInteger("EDITGRID", "SORTASC", 0) == 1;
    procSortColumn = ini.ReadInteger("EDITGRID", "SORTCOL", 0);
    // A stored column outside the grid falls back to column 0, ascending.
    if (procSortColumn < 0 || procSortColumn >= columns) {
        procSortColumn = 0;
        procSortAscending = true;
    }
}

void TfrmEqRecEditor::saveGridSettings()
{
    kv::TIniFile ini(assetbook::settingsPath());
    // The last column's width is written too, although loading ignores it.
    for (int i = 0; i < lstTestProc->columnCount(); ++i)
        ini.WriteInteger("EDITGRID", widthKey(i), lstTestProc->columnWidth(i));
    ini.WriteInteger("EDITGRID", "SORTCOL", procSortColumn);
    ini.WriteInteger("EDITGRID", "SORTASC", procSortAscending ? 1 : 0);
    ini.WriteInteger("EQEDITOR", "TOP", y());
    ini.WriteInteger("EQEDITOR", "LEFT", x());
}

void TfrmEqRecEditor::done(int result)
{
    // Size and position are written on every close; TOP and LEFT are written again by the
    // destructor.
    kv::TIniFile ini(assetbook::settingsPath());
    ini.WriteInteger("EQEDITOR", "HEIGHT", height());
    ini.WriteInteger("EQEDITOR", "WIDTH", width());
    ini.WriteInteger("EQEDITOR", "TOP", y());
    ini.WriteInteger("EQEDITOR", "LEFT", x());
    QDialog::done(result);
}

void TfrmEqRecEditor::allUsedProcedures()
{
    procList.clear();
    for (const auto &[number, title] : titles_)
        if (trimmedText(title) != "(UNUSED)")
            procList.push_back(number);
}

void TfrmEqRecEditor::sortProcList()
{
    // Column 1 sorts (number, title) keys by lessTitle and writes the numbers back in that order;
    // any other column sorts numerically. The stable sort keeps equal titles in their current
    // relative order.
    if (procSortColumn == 1) {
        std::vector<TtestRecTitleSortStruct> keys;
        keys.reserve(procList.size());
        for (int number : procList)
            keys.emplace_back(static_cast<std::uint32_t>(number), testProcTitle(titles_, number));
        std::stable_sort(keys.begin(), keys.end(), lessTitle);
        for (std::size_t i = 0; i < keys.size(); ++i)
            procList[i] = static_cast<int>(keys[i].index);
    } else {
        std::stable_sort(procList.begin(), procList.end());
    }
    // Descending is the ascending result reversed, so equal titles also come out reversed.
    if (!procSortAscending)
        std::reverse(procList.begin(), procList.end());
}

void TfrmEqRecEditor::fillProcGrid()
{
    // Updates are off while rebuilding, so the grid repaints only once.
    lstTestProc->setUpdatesEnabled(false);
    lstTestProc->clearSelection();
    // An empty list still gets one blank row, so the grid never has zero rows.
    lstTestProc->setRowCount(procList.empty() ? 1 : static_cast<int>(procList.size()));
    for (int row = 0; row < lstTestProc->rowCount(); ++row) {
        const bool used = static_cast<std::size_t>(row) < procList.size();
        const int number = used ? procList[static_cast<std::size_t>(row)] : 0;
        const QString cells[2] = {used ? QString::number(number) : QString(),
                                  used ? kv::fromAnsi(trimmedText(testProcTitle(titles_, number))) : QString()};
        for (int column = 0; column < 2; ++column) {
            // Every cell gets a new item; the grid owns it and drops the one it replaces.
            lstTestProc->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    // The header arrow follows the current sort.
    procHeader_->setSortColumn(procSortColumn, procSortAscending);
    lstTestProc->setUpdatesEnabled(true);
}

void TfrmEqRecEditor::gotoRecord(int position)
{
    fillProcGrid();
    // -1 redisplays currentRecord without reading the edits back; any other position first stores
    // the shown texts into currentRecord, then shows that position. The grid is rebuilt each time,
    // losing its selection until showDetails selects the record's procedure.
    if (position == -1) {
        showRecord(currentRecord);
    } else {
        storeFields();
        showRecord(position);
    }
    showDetails();
}

void TfrmEqRecEditor::showRecord(int position)
{
    // Out-of-range positions leave the record, the edits and chosenProc_ unchanged.
    if (position < 0 || static_cast<std::size_t>(position) >= records_.size())
        return;
    currentRecord = position;
    // Cleared so showDetails shows the record's stored procedure; a grid pick not yet saved by OK
    // is dropped here.
    chosenProc_ = 0;
    txtControlNum->setText(fieldText(0));
    txtDescription->setPlainText(fieldText(1));
    txtManufacturer->setText(fieldText(2));
    txtModel->setText(fieldText(3));
    txtCustom1->setPlainText(fieldText(4));
    txtCustom2->setPlainText(fieldText(5));
    txtCustom3->setPlainText(fieldText(6));
}

QString TfrmEqRecEditor::fieldText(int designator) const
{
    // Reads currentRecord, so showRecord sets that first.
    return kv::fromAnsi(records_[static_cast<std::size_t>(currentRecord)].field(designator));
}

void TfrmEqRecEditor::storeFields()
{
    if (currentRecord < 0 || static_cast<std::size_t>(currentRecord) >= records_.size())
        return;
    TequipRec &record = records_[static_cast<std::size_t>(currentRecord)];
    const QString texts[7] = {txtControlNum->text(),          txtDescription->toPlainText(), txtManufacturer->text(),
                              txtModel->text(),               txtCustom1->toPlainText(),     txtCustom2->toPlainText(),
                              txtCustom3->toPlainText()};
    // Each text is converted to ANSI and trimmed, then setField cuts it to the buffer and swaps
    // quotes; the array follows the designator order 0 to 6.
    for (int field = 0; field < 7; ++field)
        record.setField(std::string(trimmedText(kv::toAnsi(texts[field]))).c_str(), field);
}

std::string TfrmEqRecEditor::procedureText(int number) const
{
    // Procedure 12 titled "Bench" gives "12 - Bench".
    return std::to_string(number) + " - " + std::string(trimmedText(testProcTitle(titles_, number)));
}

void TfrmEqRecEditor::showDetails()
{
    if (currentRecord < 0 || static_cast<std::size_t>(currentRecord) >= records_.size())
        return;
    lblEquipRecDetails->setText("Equipment Record #" + QString::number(currentRecord + 1));
    // With an empty list, as after a search that matched nothing, the procedure text is left as it
    // was.
    if (procList.empty())
        return;
    // A grid pick wins over the stored number until showRecord clears it.
    const int number = chosenProc_ ? chosenProc_ : records_[static_cast<std::size_t>(currentRecord)].testProcedure();
    const auto found = std::find(procList.begin(), procList.end(), number);
    if (found != procList.end()) {
        const int row = static_cast<int>(found - procList.begin());
        lstTestProc->selectRow(row);
        lstTestProc->scrollToItem(lstTestProc->item(row, 0), QAbstractItemView::PositionAtTop);
    } else {
        // A number that is not listed, whether filtered out or unused, gets no selected row, but
        // its text is still shown.
        lstTestProc->clearSelection();
        lstTestProc->setCurrentCell(-1, -1);
    }
    txtTestProcedure->setText(kv::fromAnsi(procedureText(number)));
}

void TfrmEqRecEditor::refreshProcList()
{
    fillProcGrid();
    showDetails();
}

void TfrmEqRecEditor::btnPrevClick()
{
    const int row = frame_.currentGridRow();
    // Frame grid row r shows record rowIndex_[r - 1], so from row 5 this moves to row 4 and shows
    // rowIndex_[3]; row 1 or lower has no previous row.
    if (row <= 1)
        return;
    frame_.setCurrentGridRow(row - 1);
    gotoRecord(static_cast<int>(rowIndex_[static_cast<std::size_t>(row - 2)]));
}

void TfrmEqRecEditor::btnNextClick()
{
    const int row = frame_.currentGridRow();
    // Stops at the frame grid's last row, and when rowIndex_ has no entry for the next row.
    if (row < 1 || row >= frame_.gridRowCount() - 1 || static_cast<std::size_t>(row) >= rowIndex_.size())
        return;
    frame_.setCurrentGridRow(row + 1);
    gotoRecord(static_cast<int>(rowIndex_[static_cast<std::size_t>(row)]));
}

void TfrmEqRecEditor::btnOkClick()
{
    storeFields();
    const int row = lstTestProc->currentRow();
    // The procedure is written only if a grid row is actually selected, and it is taken from that
    // row rather than from chosenProc_; setTestProc refuses numbers outside 1 to 500.
    const bool selected = !procList.empty() && row >= 0 && static_cast<std::size_t>(row) < procList.size()
        && lstTestProc->item(row, 0) && lstTestProc->item(row, 0)->isSelected();
    if (selected && currentRecord >= 0 && static_cast<std::size_t>(currentRecord) < records_.size())
        records_[static_cast<std::size_t>(currentRecord)].setTestProc(
            static_cast<std::uint16_t>(procList[static_cast<std::size_t>(row)]));
    // The frame refreshes before the dialog closes, so its grid shows the edited texts.
    frame_.refreshGrid();
    done(1);
}

void TfrmEqRecEditor::btnCancelClick()
{
    // Closes with the same result as OK, so the owner tells the two apart by editCancelled; texts
    // already stored by Previous or Next stay in the records.
    editCancelled = 1;
    done(1);
}

void TfrmEqRecEditor::btnSearchClick()
{
    // A lower-case substring match over all titles, "(UNUSED)" ones included; an empty search
    // leaves the list unchanged.
    const std::string text = kv::AnsiLowerCase(trimmedText(kv::toAnsi(txtTestProcSearch->text())));
    if (text.empty())
        return;
    procList.clear();
    for (const auto &[number, title] : titles_)
        if (kv::AnsiLowerCase(trimmedText(title)).find(text) != std::string::npos)
            procList.push_back(number);
    sortProcList();
    refreshProcList();
}

void TfrmEqRecEditor::btnClearSearchClick()
{
    txtTestProcSearch->clear();
    // Restores the unfiltered list under the current sort.
    allUsedProcedures();
    sortProcList();
    refreshProcList();
}

void TfrmEqRecEditor::lstTestProcClick(int row)
{
    if (procList.empty() || row < 0 || static_cast<std::size_t>(row) >= procList.size())
        return;
    // Only notes the pick and shows it; the record changes on OK.
    chosenProc_ = procList[static_cast<std::size_t>(row)];
    txtTestProcedure->setText(kv::fromAnsi(procedureText(chosenProc_)));
}

void TfrmEqRecEditor::lstTestProcMouseDown(int column)
{
    // The same column flips the direction, and a new column starts ascending. From "No."
    // ascending, a click on "Title" gives Title ascending, and a second click gives Title
    // descending.
    if (column == procSortColumn) {
        procSortAscending = !procSortAscending;
    } else {
        procSortColumn = column;
        procSortAscending = true;
    }
    sortProcList();
    refreshProcList();
}
