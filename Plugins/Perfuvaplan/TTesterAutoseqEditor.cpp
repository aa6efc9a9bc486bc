/*
 * Edits one autosequence in a dialog: two title lines, the tester port and an ordered step list
 * built from a filtered, sortable test table on the left and shown in a step grid on the right.
 * The constructor builds and wires the widgets, and the derived editor calls initialise, which
 * reads the table and record, fills both grids and applies the saved settings. In both grids row 0
 * is the header, and each display list maps a 1-based row to a test or step index. Step edits go
 * through the testersteps helpers, then fillAutoSeqGrid rebuilds the grid and showRows restores
 * the selection. OK writes the working record back to the caller, and the destructor saves the
 * settings however the dialog closes.
 */
#include "Plugins/Perfuvaplan/TTesterAutoseqEditor.h"

#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TesterDropBar.h"
#include "Plugins/Perfuvaplan/TesterFormPlacement.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// MIME format of every internal drag; its payload is the source grid's object name, and the step
// grid ignores drags that lack this format.
constexpr const char *DragFormat = "application/x-kv480-tester-steps";

// Converts each ANSI string for Qt in order; an empty vector gives an empty list.
QStringList qtList(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << kv::fromAnsi(text);
    return list;
}

// Creates a text-only toolbar button whose caption is also its tooltip; the parent and addWidget
// put it on the bar.
QToolButton *toolButton(QToolBar *bar, const std::string &name, const std::string &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromStdString(name));
    button->setText(kv::fromAnsi(caption));
    button->setToolTip(kv::fromAnsi(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

// Raised, centred panel label used as the caption above each grid.
QLabel *panelCaption(const std::string &text, QWidget *parent)
{
    auto *label = new QLabel(kv::fromAnsi(text), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

// Titles are kept in upper case as the analyzer shows them.
void keepUpperCase(QLineEdit *edit)
{
    // textEdited fires only on user edits, so the setText calls here and in showTitles do not feed
    // back. setText moves the cursor to the end, so the old position is restored, and the
    // comparison skips text that is already upper case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = kv::fromAnsi(kv::AnsiUpperCase(kv::toAnsi(text)));
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

} // namespace

// record may be null, and then OK copies nothing back. Files are not read here but in initialise,
// which the derived constructor calls.
TTesterAutoseqEditor::TTesterAutoseqEditor(QWidget *owner, const TesterInstrument &instrument,
                                           TesterEditorLayout layout, TesterRecord *record, int sequenceNumber)
    : QDialog(owner)
    , instrument_(instrument)
    , layout_(std::move(layout))
    , callerRecord_(record)
    , sequenceNumber_(sequenceNumber)
{
    setObjectName(QString::fromStdString(layout_.formName));
    // The working record starts from the instrument's default record when it supplies one, or else
    // from zeros of recordSize bytes.
    workRecord_ = instrument_.defaultRecord ? instrument_.defaultRecord() : TesterRecord(instrument_.recordSize, 0);
    // Copies only the overlapping prefix. For example, a 100-byte caller record over a 120-byte
    // working record fills bytes 0..99, and the last 20 bytes keep their defaults.
    if (callerRecord_)
        std::copy_n(callerRecord_->begin(), std::min(callerRecord_->size(), workRecord_.size()), workRecord_.begin());
    // For example, sequence 3 gives the caption followed by " - Autosequence No. 3".
    setWindowTitle(kv::fromAnsi(layout_.caption + " - Autosequence No. " + std::to_string(sequenceNumber_)));
    tablePath_ = kv::programPath(instrument_.tableFile);
    autoSeqPath_ = kv::programPath(instrument_.autoSeqFile);
    settingsPath_ = kv::programPath(instrument_.settingsFile);
    // The widgets must exist before connectHandlers connects their signals.
    buildForm();
    connectHandlers();
}

TTesterAutoseqEditor::~TTesterAutoseqEditor()
{
    // Runs on OK, on Cancel and on any other close, so the placement, split, filter and grid
    // layouts are always kept.
    saveSettings();
}

// --- form ----------------------------------------------------------------------------------------

void TTesterAutoseqEditor::buildForm()
{
    setMinimumSize(670, 270);
    auto *main = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *titles = new QGridLayout;
    txtTitle1 = new QLineEdit(this);
    txtTitle1->setObjectName("txtTitle1");
    txtTitle2 = new QLineEdit(this);
    txtTitle2->setObjectName("txtTitle2");
    // Each title is capped at 18 characters and is wide enough for 19 'W' glyphs, so a full title
    // fits.
    for (QLineEdit *edit : {txtTitle1, txtTitle2}) {
        edit->setMaxLength(18);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(19, 'W')));
        keepUpperCase(edit);
    }
    // Placeholder titles, which showTitles replaces from the record during initialise.
    txtTitle1->setText(kv::fromAnsi(layout_.defaultTitle1));
    txtTitle2->setText(kv::fromAnsi(layout_.defaultTitle2));
    titles->addWidget(new QLabel("Title 1:", this), 0, 0);
    titles->addWidget(txtTitle1, 0, 1);
    titles->addWidget(new QLabel("Title 2:", this), 1, 0);
    titles->addWidget(txtTitle2, 1, 1);
    top->addLayout(titles);

    gbTesterPort = new QGroupBox("Tester Port", this);
    cbTesterPort = new QComboBox(gbTesterPort);
    cbTesterPort->setObjectName("cbTesterPort");
    // Port numbers 1 to 6; the combo index is always the port minus 1.
    cbTesterPort->addItems({"1", "2", "3", "4", "5", "6"});
    (new QVBoxLayout(gbTesterPort))->addWidget(cbTesterPort);
    top->addWidget(gbTesterPort);
    // The channels group exists only for testers that ask for it; otherwise cbChannels stays null,
    // and connectHandlers checks for that.
    if (layout_.hasChannels) {
        gbChannels = new QGroupBox("Channels", this);
        cbChannels = new QComboBox(gbChannels);
        cbChannels->setObjectName("cbChannels");
        cbChannels->addItems({"1", "2", "3", "4"});
        (new QVBoxLayout(gbChannels))->addWidget(cbChannels);
        top->addWidget(gbChannels);
    }
    top->addStretch(1);
    main->addLayout(top);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);

    PanelLeft = new QWidget(Splitter1);
    PanelLeft->setObjectName("PanelLeft");
    auto *left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(panelCaption(layout_.tablePanelCaption, PanelLeft));
    tbInstr = new QToolBar(PanelLeft);
    tbInstr->setObjectName("tbInstr");
    tbEditTest = toolButton(tbInstr, layout_.editTestName, layout_.editTestCaption);
    tbHelp1 = toolButton(tbInstr, "tbHelp1", "Help");
    tbInstr->addSeparator();
    tbInstr->addWidget(new QLabel("Filter Test Type: ", tbInstr));
    cbFilterType = new QComboBox(tbInstr);
    cbFilterType->setObjectName("cbFilterType");
    cbFilterType->addItems(qtList(layout_.filterItems));
    // Shows at least 11 entries, or every entry when there are more, so 15 filter items give 15
    // visible rows.
    cbFilterType->setMaxVisibleItems(std::max<int>(11, int(layout_.filterItems.size())));
    if (!layout_.filterHint.empty())
        cbFilterType->setToolTip(kv::fromAnsi(layout_.filterHint));
    tbInstr->addWidget(cbFilterType);
    left->addWidget(tbInstr);
    sgInstr = new TkvStringGrid(PanelLeft);
    sgInstr->setObjectName("sgInstr");
    left->addWidget(sgInstr, 1);

    auto *rightPanel = new QWidget(Splitter1);
    rightPanel->setObjectName("PanelRight");
    auto *right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(panelCaption(layout_.stepPanelCaption, rightPanel));
    tbAutoSeq = new QToolBar(rightPanel);
    tbAutoSeq->setObjectName("tbAutoSeq");
    tbAddTest = toolButton(tbAutoSeq, layout_.addName, layout_.addCaption);
    tbDeleteTest = toolButton(tbAutoSeq, layout_.removeName, layout_.removeCaption);
    tbAutoSeq->addSeparator();
    tbPrint = toolButton(tbAutoSeq, "tbPrint", "Print Autosequence");
    tbHelp2 = toolButton(tbAutoSeq, "tbHelp2", "Help");
    right->addWidget(tbAutoSeq);
    sgAutoSeq = new TkvStringGrid(rightPanel);
    sgAutoSeq->setObjectName("sgAutoSeq");
    right->addWidget(sgAutoSeq, 1);
    main->addWidget(Splitter1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    // Room for the size grip in the corner.
    buttons->addSpacing(style()->pixelMetric(QStyle::PM_SizeGripSize));
    main->addLayout(buttons);

    // Row 0 of each grid gets the column captions. With dragSelect off, a pressed drag on rows is
    // left to mouseMove for drag and drop, and the viewport filter routes mouse and drag events
    // into eventFilter.
    auto setUpGrid = [this](TkvStringGrid *grid, const std::vector<std::string> &columns) {
        grid->setColCount(int(columns.size()));
        for (std::size_t c = 0; c < columns.size(); ++c)
            grid->setCells(int(c), 0, kv::fromAnsi(columns[c]));
        grid->multiSelect = true;
        grid->dragSelect = false;
        grid->keepSelOnMouseUp = false;
        grid->altRowColor = QColor(0xE8, 0xF1, 0xF9);
        grid->setMouseTracking(true);
        grid->growColumnsToHeaders();
        grid->clearDispLst();
        grid->clearSelLst();
        grid->viewport()->installEventFilter(this);
    };
    setUpGrid(sgInstr, layout_.testColumns);
    setUpGrid(sgAutoSeq, layout_.stepColumns);
    // Key events reach the grid itself, not its viewport, so this extra filter is what catches
    // Delete.
    sgAutoSeq->installEventFilter(this);
    // Only the step grid's viewport takes drops, so tests and steps can be dropped only onto the
    // step list.
    sgAutoSeq->viewport()->setAcceptDrops(true);
    // The drop bar marks the target row during a drag; -1 hides it.
    dropBar_ = new TesterDropBar(sgAutoSeq);
}

void TTesterAutoseqEditor::connectHandlers()
{
    connect(btnOK, &QPushButton::clicked, this, &TTesterAutoseqEditor::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TTesterAutoseqEditor::btnCancelClick);
    connect(tbAddTest, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbAddTestClick);
    connect(tbDeleteTest, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbDeleteTestClick);
    connect(tbEditTest, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbEditTestClick);
    connect(tbPrint, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbPrintClick);
    connect(tbHelp1, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbHelpClick);
    connect(tbHelp2, &QToolButton::clicked, this, &TTesterAutoseqEditor::tbHelpClick);
    connect(sgInstr, &TkvStringGrid::headerClicked, this, &TTesterAutoseqEditor::sgInstrHeaderClick);
    connect(sgInstr, &QAbstractItemView::doubleClicked, this, &TTesterAutoseqEditor::sgInstrDblClick);
    // activated fires only on a user choice, so setCurrentIndex in loadSettings does not trigger a
    // refilter; initialise refilters itself.
    connect(cbFilterType, &QComboBox::activated, this, &TTesterAutoseqEditor::cbFilterTypeChange);
    if (cbChannels)
        connect(cbChannels, &QComboBox::activated, this, &TTesterAutoseqEditor::channelsChanged);
}

void TTesterAutoseqEditor::initialise()
{
    // The order matters. The first fill shows every test, unfiltered, so the column fitting in
    // loadSettings measures the full table. Settings then restore the filter and sort column
    // before the second filter, sort and fill. The step grid's sortCol is forced to -1 so the
    // steps always stay in sequence order.
    loadInstrTable();
    loadSteps();
    showTitles();
    resetInstrDispLst();
    fillInstrGrid();
    resetAutoSeqDispLst();
    fillAutoSeqGrid();
    selectCurrentRow(sgInstr);
    loadSettings();
    sgAutoSeq->sortCol = -1;
    filterInstrs();
    sortInstrs();
    fillInstrGrid();
    selectCurrentRow(sgInstr);
    dropBar_->setRow(-1);
}

// --- files and settings --------------------------------------------------------------------------

bool TTesterAutoseqEditor::loadInstrTable()
{
    // The table is emptied first, so a failed read leaves no tests. tableRead_ then stays false,
    // and that blocks drops from the test grid.
    clearTable();
    tableRead_ = false;
    std::vector<std::uint8_t> image;
    if (!readTesterTable(tablePath_, instrument_.tableSize, image))
        return false;
    takeTable(image);
    tableRead_ = true;
    return true;
}

void TTesterAutoseqEditor::loadSettings()
{
    kv::TIniFile ini(settingsPath_);
    const std::string &section = layout_.formName;
    sgInstr->loadGridSettings(&ini);
    sgAutoSeq->loadGridSettings(&ini);
    // Horizontal margins of the dialog's own layout, used in both width sums below.
    const int margins = QDialog::layout()->contentsMargins().left() + QDialog::layout()->contentsMargins().right();
    int defaultWidth = DefaultWidth;
    if (layout_.fitColumnsToTexts) {
        sgInstr->growColumnsToContents();
        sgAutoSeq->growColumnsToContents();
        // The default width grows until both panels show their tasks whole.
        const int panels = 2 * std::max(gridFittingWidth(*sgInstr), gridFittingWidth(*sgAutoSeq));
        defaultWidth = std::max(DefaultWidth, panels + Splitter1->handleWidth() + margins);
    }
    loadFormPlacement(*this, ini, section, {defaultWidth, DefaultHeight});
    // Kept at least 2 so the clamp range [1, total-1] is never empty. For example, width 795,
    // margins 22 and handle 5 give 768, so a stored 900 becomes 767.
    const int total = std::max(2, width() - margins - Splitter1->handleWidth());
    const int panel = std::clamp(ini.ReadInteger(section, "PANELLEFT_WIDTH", width() / 2), 1, total - 1);
    Splitter1->setSizes({panel, total - panel});
    const int filter = ini.ReadInteger(section, "FILTER_TESTTYPE", 0);
    // A stored index outside the combo's range falls back to entry 0.
    cbFilterType->setCurrentIndex(filter >= 0 && filter < cbFilterType->count() ? filter : 0);
}

void TTesterAutoseqEditor::saveSettings()
{
    kv::TIniFile ini(settingsPath_);
    const std::string &section = layout_.formName;
    saveFormPlacement(*this, ini, section);
    // Saved under the same key loadSettings reads for the split.
    ini.WriteInteger(section, "PANELLEFT_WIDTH", PanelLeft->width());
    ini.WriteInteger(section, "FILTER_TESTTYPE", cbFilterType->currentIndex());
    sgInstr->saveGridSettings(&ini);
    sgAutoSeq->saveGridSettings(&ini);
}

// --- titles --------------------------------------------------------------------------------------

void TTesterAutoseqEditor::showTitles()
{
    txtTitle1->setText(kv::fromAnsi(autoseqlayout::title(workRecord_.data(), 1)));
    txtTitle2->setText(kv::fromAnsi(autoseqlayout::title(workRecord_.data(), 2)));
    // An out-of-range port is repaired to 1 in the working record as well as in the combo, so a
    // later store writes a valid port.
    const int port = autoseqlayout::testerPort(workRecord_.data());
    if (port < 1 || port > 6) {
        autoseqlayout::setTesterPort(workRecord_.data(), 1);
        cbTesterPort->setCurrentIndex(0);
    } else {
        cbTesterPort->setCurrentIndex(port - 1);
    }
}

void TTesterAutoseqEditor::storeTitles()
{
    autoseqlayout::setTitles(workRecord_.data(), kv::toAnsi(txtTitle1->text()), kv::toAnsi(txtTitle2->text()));
    // Converts the combo index back to a 1-based port.
    autoseqlayout::setTesterPort(workRecord_.data(), cbTesterPort->currentIndex() + 1);
}

// --- buttons -------------------------------------------------------------------------------------

void TTesterAutoseqEditor::btnOKClick()
{
    // Both stores write into the working record, which is then copied over the caller's
    // overlapping prefix; bytes beyond the caller's size are dropped.
    storeSteps();
    storeTitles();
    if (callerRecord_)
        std::copy_n(workRecord_.begin(), std::min(callerRecord_->size(), workRecord_.size()), callerRecord_->begin());
    done(QDialog::Accepted);
}

void TTesterAutoseqEditor::btnCancelClick()
{
    done(QDialog::Rejected);
}

void TTesterAutoseqEditor::tbHelpClick()
{
    kv::htmlHelp(kv::programPath(instrument_.helpFile), layout_.helpTopic);
}

void TTesterAutoseqEditor::tbAddTestClick()
{
    const std::vector<unsigned> tests = selectedTests();
    // The whole selection is refused when it would pass the limit, and nothing is partly added.
    // For example, with maxSteps 24, 20 steps and 5 selected tests, 25 > 24.
    if (tests.empty() || tests.size() + steps_.size() > layout_.maxSteps)
        return;
    // With fixed ends, the head and closing steps must both be present before anything can be
    // inserted between them.
    if (layout_.fixedEnds && steps_.size() < 2)
        return;
    // With fixed ends the target is the closing step's row, steps_.size(); otherwise it is the row
    // after the last. For example, 5 steps give 5 or 6.
    insertSteps(sgInstr, layout_.fixedEnds ? int(steps_.size()) : int(steps_.size()) + 1);
}

bool TTesterAutoseqEditor::endsSelected() const
{
    if (!layout_.fixedEnds)
        return false;
    // Row 1 is the head step and row steps_.size() is the closing step.
    return sgAutoSeq->isRowSelected(1) || sgAutoSeq->isRowSelected(int(steps_.size()));
}

void TTesterAutoseqEditor::tbDeleteTestClick()
{
    // Nothing is removed when a fixed end is among the selected rows, even if other rows are
    // selected too.
    if (steps_.empty() || endsSelected() || selectedSteps().empty())
        return;
    removeSteps();
}

void TTesterAutoseqEditor::sgAutoSeqKeyDown()
{
    if (steps_.empty())
        return;
    if (layout_.fixedEnds) {
        const int row = sgAutoSeq->Row();
        // Delete on a current fixed-end row is refused here, on top of the selection check in
        // tbDeleteTestClick.
        if (row == 1 || row == int(steps_.size()))
            return;
    }
    tbDeleteTestClick();
}

void TTesterAutoseqEditor::tbEditTestClick()
{
    if (sgInstr->getDispLstSize() == 0)
        return;
    const int row = sgInstr->Row();
    int number = 0;
    // A single selection on a shown row passes that test's 1-based number. For example, row 3
    // showing test index 7 gives 8. Several selected rows, or a row out of range, give 0.
    if (sgInstr->getSelCount() <= 1 && row >= 1 && row <= sgInstr->getDispLstSize())
        number = sgInstr->getDispLst(row - 1) + 1;
    editTests(number);
    // Both grids are refilled because editing may change the tests that the steps show.
    fillInstrGrid();
    fillAutoSeqGrid();
}

void TTesterAutoseqEditor::sgInstrDblClick()
{
    // The selection shrinks to the clicked row before that test is opened.
    sgInstr->deselectAll();
    const int row = sgInstr->Row();
    sgInstr->selectRow(row);
    if (sgInstr->getDispLstSize() == 0 || row < 1 || row > sgInstr->getDispLstSize())
        return;
    editTests(sgInstr->getDispLst(row - 1) + 1);
    fillInstrGrid();
    fillAutoSeqGrid();
}

void TTesterAutoseqEditor::tbPrintClick()
{
    GridListing listing;
    fillListing(listing);
    printGridListingWithDialog(this, listing);
}

std::vector<std::string> TTesterAutoseqEditor::printHeadLines() const
{
    return {"Title 1: " + kv::toAnsi(txtTitle1->text()), "Title 2: " + kv::toAnsi(txtTitle2->text()),
            "Tester Port: " + kv::toAnsi(cbTesterPort->currentText())};
}

void TTesterAutoseqEditor::fillListing(GridListing &listing) const
{
    listing.jobTitle = layout_.printHeading + std::to_string(sequenceNumber_);
    listing.top = {{0, listing.jobTitle}};
    int line = 2;
    for (const std::string &text : printHeadLines())
        listing.top.push_back({line++, text});
    listing.headerLine = line + 1;
    listing.firstRowLine = line + 2;
    takeGridRows(*sgAutoSeq, listing);
}

// --- filter and sort -----------------------------------------------------------------------------

void TTesterAutoseqEditor::resetInstrDispLst()
{
    // Maps row positions one-to-one onto test indices and resizes the selection list to match.
    sgInstr->clearDispLst();
    for (int i = 0; i < testCount(); ++i)
        sgInstr->addDispLst(i);
    sgInstr->setSelLstSize();
}

void TTesterAutoseqEditor::resetAutoSeqDispLst()
{
    sgAutoSeq->clearDispLst();
    for (std::size_t i = 0; i < steps_.size(); ++i)
        sgAutoSeq->addDispLst(int(i));
    sgAutoSeq->setSelLstSize();
}

void TTesterAutoseqEditor::cbFilterTypeChange()
{
    filterInstrs();
    sortInstrs();
    fillInstrGrid();
    selectCurrentRow(sgInstr);
}

void TTesterAutoseqEditor::filterInstrs()
{
    // The old selection is cleared because filtering changes which test each row position shows.
    sgInstr->deselectAll();
    sgInstr->clearDispLst();
    // An empty combo's index of -1 counts as entry 0.
    const int filter = std::max(0, cbFilterType->currentIndex());
    for (int i = 0; i < testCount(); ++i)
        if (testShown(i, filter))
            sgInstr->addDispLst(i);
}

bool TTesterAutoseqEditor::sortByNumber(double key, int index, TkvSort &item, TkvSortLess &less)
{
    // Always returns true, so a derived sortItem can return this call directly.
    item.setNumberKey(key, index);
    less = &TkvSort::numberLess;
    return true;
}

bool TTesterAutoseqEditor::sortByText(const std::string &key, int index, TkvSort &item, TkvSortLess &less)
{
    item.setTextKey(key, index);
    less = &TkvSort::textLess;
    return true;
}

void TTesterAutoseqEditor::sortInstrs()
{
    const int col = sgInstr->sortCol;
    std::vector<TkvSort> items;
    TkvSortLess less = nullptr;
    for (int position = 0; position < sgInstr->getDispLstSize(); ++position) {
        TkvSort item;
        // If any shown test does not sort on this column, including when sortCol is -1, the
        // display order is left as it is.
        if (!sortItem(col, sgInstr->getDispLst(position), item, less))
            return;
        items.push_back(item);
    }
    if (items.empty() || !less)
        return;
    sortDisplayList(*sgInstr, std::move(items), less, sgInstr->ascending);
}

void TTesterAutoseqEditor::sgInstrHeaderClick(int col)
{
    if (col < 0 || col >= sgInstr->ColCount())
        return;
    // Clicking the sorted column again reverses the order; a new column starts ascending.
    if (col == sgInstr->sortCol) {
        sgInstr->ascending = !sgInstr->ascending;
    } else {
        sgInstr->sortCol = col;
        sgInstr->ascending = true;
    }
    if (sgInstr->getDispLstSize() > 0) {
        sortInstrs();
        fillInstrGrid();
    }
    // Repaints the grid and its header even when no rows are shown.
    sgInstr->viewport()->update();
    if (QWidget *header = sgInstr->horizontalHeader())
        header->update();
}

// --- grids ---------------------------------------------------------------------------------------

void TTesterAutoseqEditor::fillInstrGrid()
{
    const int shown = sgInstr->getDispLstSize();
    // Repainting is held off while every row is rewritten.
    sgInstr->setUpdatesEnabled(false);
    // One extra row for the header. With nothing shown, a single blank row 1 is kept and cleared.
    sgInstr->setRowCount(shown + 1);
    if (shown == 0)
        sgInstr->setRowCells(1, QStringList());
    for (int position = 0; position < shown; ++position)
        sgInstr->setRowCells(position + 1, testCells(sgInstr->getDispLst(position)));
    sgInstr->setSelLstSize();
    // Stored widths are kept; a column too narrow for its texts is widened.
    if (layout_.fitColumnsToTexts)
        sgInstr->growColumnsToContents();
    sgInstr->setUpdatesEnabled(true);
    sgInstr->viewport()->update();
}

void TTesterAutoseqEditor::fillAutoSeqGrid()
{
    // The step display list is rebuilt each time, so row position always equals step index,
    // because steps are never filtered or sorted.
    resetAutoSeqDispLst();
    sgAutoSeq->setUpdatesEnabled(false);
    sgAutoSeq->setRowCount(int(steps_.size()) + 1);
    if (steps_.empty())
        sgAutoSeq->setRowCells(1, QStringList());
    for (std::size_t position = 0; position < steps_.size(); ++position)
        sgAutoSeq->setRowCells(int(position) + 1, stepCells(int(position)));
    sgAutoSeq->setSelLstSize();
    if (layout_.fitColumnsToTexts)
        sgAutoSeq->growColumnsToContents();
    sgAutoSeq->setUpdatesEnabled(true);
    selectCurrentRow(sgAutoSeq);
    sgAutoSeq->viewport()->update();
}

void TTesterAutoseqEditor::selectCurrentRow(TkvStringGrid *grid)
{
    // With no rows shown, nothing is selected.
    if (grid->getDispLstSize() > 0)
        grid->selectRow(grid->Row());
}

void TTesterAutoseqEditor::showRows(TkvStringGrid *grid, int current, const std::vector<int> &selected)
{
    grid->deselectAll();
    // The current row changes only when it is a data row within the grid; the listed rows are
    // selected after everything is cleared.
    if (current >= 1 && current < grid->RowCount())
        grid->setRow(current);
    for (int row : selected)
        grid->selectRow(row);
}

std::vector<unsigned> TTesterAutoseqEditor::selectedTests() const
{
    std::vector<unsigned> tests;
    // Returns the 0-based test indices of the selected rows, in display order, through the display
    // list.
    for (int row = 1; row <= sgInstr->getDispLstSize(); ++row)
        if (sgInstr->isRowSelected(row))
            tests.push_back(unsigned(sgInstr->getDispLst(row - 1)));
    return tests;
}

std::vector<int> TTesterAutoseqEditor::selectedSteps() const
{
    std::vector<int> positions;
    for (int row = 1; row <= int(steps_.size()); ++row)
        if (sgAutoSeq->isRowSelected(row))
            positions.push_back(row - 1);
    return positions;
}

// --- step list -----------------------------------------------------------------------------------

void TTesterAutoseqEditor::insertSteps(TkvStringGrid *source, int row)
{
    // Only the test grid can be a source of inserted tests.
    if (source != sgInstr)
        return;
    const std::vector<int> rows = testersteps::insertSteps(steps_, row, selectedTests());
    fillAutoSeqGrid();
    // A row beyond the refilled grid's last row falls back one, so the current row always lands on
    // a data row.
    const int current = row >= sgAutoSeq->RowCount() ? row - 1 : row;
    showRows(sgAutoSeq, current, rows);
}

void TTesterAutoseqEditor::moveSteps(int dropRow)
{
    const int rowCount = sgAutoSeq->RowCount();
    // The row count lets the helper tell a drop after the last row from a drop onto a row.
    const testersteps::MoveResult moved = testersteps::moveSteps(steps_, selectedSteps(), dropRow, rowCount);
    fillAutoSeqGrid();
    showRows(sgAutoSeq, moved.currentRow, moved.movedRows);
}

void TTesterAutoseqEditor::removeSteps()
{
    const int current = testersteps::removeSteps(steps_, selectedSteps());
    fillAutoSeqGrid();
    // The helper returns the row to make current; 0 or less means none is left, so the selection
    // is cleared.
    if (current > 0)
        showRows(sgAutoSeq, current, {current});
    else
        sgAutoSeq->deselectAll();
}

// --- drag and drop -------------------------------------------------------------------------------

int TTesterAutoseqEditor::dropRow() const
{
    return dropBar_->row();
}

int TTesterAutoseqEditor::targetRow(const QPoint &point) const
{
    int col = -1, row = -1;
    // A point on the header, outside the grid or below the steps counts as the append row. For
    // example, 4 steps give 5.
    if (!sgAutoSeq->MouseToCell(point, col, row) || row < 1 || row > int(steps_.size()))
        return int(steps_.size()) + 1; // outside the rows: the row after the last
    return row;
}

bool TTesterAutoseqEditor::sgAutoSeqDragOver(QObject *source, const QPoint &point)
{
    const int row = targetRow(point);
    const int count = int(steps_.size());
    bool accept = false;
    if (source == sgInstr) {
        // Tests are accepted only when the table was read, tests are selected and the total stays
        // within maxSteps.
        const std::size_t total = steps_.size() + selectedTests().size();
        accept = total <= layout_.maxSteps && !selectedTests().empty() && tableRead_;
        // With fixed ends only rows 2 to count are accepted, so the head row and the append row
        // are refused. For example, 4 steps accept rows 2, 3 and 4.
        if (layout_.fixedEnds)
            accept = accept && row >= 2 && row <= count;
        else
            accept = accept && row >= 1;
    } else if (source == sgAutoSeq) {
        // A move is refused when the target row is itself selected, and with fixed ends also when
        // an end step is among the selected rows.
        accept = !selectedSteps().empty() && !sgAutoSeq->isRowSelected(row);
        if (layout_.fixedEnds)
            accept = accept && row >= 2 && row <= count && !endsSelected();
        else
            accept = accept && row >= 1;
    }
    // The bar marks only accepted rows that hold a step, so an accepted append at count+1 shows no
    // bar.
    dropBar_->setRow(accept && row <= count ? row : -1);
    return accept;
}

void TTesterAutoseqEditor::sgAutoSeqDragDrop(QObject *source, const QPoint &point)
{
    // Rechecks acceptance at the drop point itself, since it may differ from the last position the
    // drag moved over.
    if (!sgAutoSeqDragOver(source, point)) {
        dropBar_->setRow(-1);
        return;
    }
    const int row = targetRow(point);
    dropBar_->setRow(-1);
    if (source == sgInstr)
        insertSteps(sgInstr, row);
    else if (source == sgAutoSeq)
        moveSteps(row);
}

void TTesterAutoseqEditor::sgAutoSeqEndDrag()
{
    dropBar_->setRow(-1);
    // Clears the flag set by startDrag, so later clicks act on the selection as usual.
    sgAutoSeq->keepSelOnMouseUp = false;
}

void TTesterAutoseqEditor::sgInstrEndDrag()
{
    dropBar_->setRow(-1);
    sgInstr->keepSelOnMouseUp = false;
}

bool TTesterAutoseqEditor::dragWanted(TkvStringGrid *grid, const QPoint &point) const
{
    int col = -1, row = -1;
    // The press must have been on a shown row. The test grid also refuses while its flag is
    // already set or it shows no tests.
    if (!grid->MouseToCell(grid->mouseDownPos, col, row) || row < 1 || row > grid->getDispLstSize())
        return false;
    if (grid == sgInstr && (sgInstr->keepSelOnMouseUp || sgInstr->getDispLstSize() == 0))
        return false;
    const QPoint moved = point - grid->mouseDownPos;
    // For example, a move of (3,3) is too small, while (4,0) or (0,4) starts a drag.
    return std::abs(moved.x()) > 3 || std::abs(moved.y()) >= 4;
}

void TTesterAutoseqEditor::startDrag(TkvStringGrid *grid)
{
    // Set for the whole drag; the end handlers clear it.
    grid->keepSelOnMouseUp = true;
    auto *drag = new QDrag(grid);
    auto *data = new QMimeData;
    data->setData(DragFormat, grid->objectName().toUtf8());
    drag->setMimeData(data);
    // exec blocks until the drop or cancel, with Move as the default action, and the matching end
    // handler then resets the drop bar and flag.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (grid == sgInstr)
        sgInstrEndDrag();
    else
        sgAutoSeqEndDrag();
}

void TTesterAutoseqEditor::mouseMove(TkvStringGrid *grid, QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && dragWanted(grid, point)) {
        // The press point moves to the current point before the drag begins.
        grid->mouseDownPos = point;
        startDrag(grid);
        return;
    }
    // The test grid shows no hints while its flag is set.
    if (grid == sgInstr && sgInstr->keepSelOnMouseUp)
        return;
    int col = -1, row = -1;
    QString hint;
    if (grid->MouseToCell(point, col, row) && row >= 1 && row <= grid->getDispLstSize()) {
        const int index = grid->getDispLst(row - 1);
        hint = kv::fromAnsi(grid == sgInstr ? testHint(index) : stepHint(index));
    }
    // The tooltip shows the hint of the row under the mouse and empties off rows; it is set only
    // when it changes.
    if (grid->toolTip() != hint)
        grid->setToolTip(hint);
}

bool TTesterAutoseqEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the step grid is consumed here and never reaches the grid.
    if (watched == sgAutoSeq && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        sgAutoSeqKeyDown();
        return true;
    }
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq}) {
        if (watched != grid->viewport())
            continue;
        // Mouse moves are handled and then still passed on, because the switch does not return for
        // them.
        if (event->type() == QEvent::MouseMove)
            mouseMove(grid, static_cast<QMouseEvent *>(event));
        // The test grid's viewport gets only mouse-move handling; its other events go to the
        // default filter.
        if (grid != sgAutoSeq)
            break;
        switch (event->type()) {
        case QEvent::DragEnter: {
            // Entering is always allowed, or the grid would hear nothing more of a drag that starts
            // on a row of its own; each position is decided as the drag moves.
            auto *enter = static_cast<QDragEnterEvent *>(event);
            if (enter->mimeData()->hasFormat(DragFormat)) {
                sgAutoSeqDragOver(enter->source(), enter->position().toPoint());
                enter->acceptProposedAction();
            } else {
                enter->ignore();
            }
            return true;
        }
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Each move is checked again, and the drop bar follows the result.
            if (drag->mimeData()->hasFormat(DragFormat)
                && sgAutoSeqDragOver(drag->source(), drag->position().toPoint())) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::DragLeave:
            // Hides the bar when the drag leaves without a drop.
            dropBar_->setRow(-1);
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(DragFormat)) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
                // Drops in a foreign format are consumed without effect.
                sgAutoSeqDragDrop(drop->source(), drop->position().toPoint());
            }
            return true;
        }
        default:
            break;
        }
    }
    // Every event not handled above goes to QDialog's default filter.
    return QDialog::eventFilter(watched, event);
}
