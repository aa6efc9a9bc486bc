/*
 * A dialog that lists the 50 Perfuva tests in a grid and edits one at a time in a page chosen by
 * its type. Tests come from the table file, read at TableOffset, or from a caller's vector, which
 * is copied in and copied back on destruction only when it held all 50; the destructor also writes
 * the tests into the file. Browse and edit modes exclude each other: edit mode disables the grid,
 * and Apply validates the page, encodes it through TPerInstr's setters and returns to browsing.
 * Enter and focus loss on the page fields go through eventFilter to the checks, computations and
 * apply steps.
 */
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"

#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TesterFormPlacement.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/FormatFloat.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr const char *Section = "PerfuvaTableEditor";
constexpr const char *InvalidCaption = "Invalid data entered";
// Same order as TPerInstr's tolerances and ToleranceItems, so one combo index means the same
// percentage in all three.
constexpr double Tolerances[] = {5, 5.5, 6, 6.5, 8, 10, 15};
// Pressure ranges and formats by unit: psi, mmHg, bar.
constexpr double PressureMin[] = {0.1, 10, 0.1};
// Indexed by cbOccUnits. validatePage checks against, and formatPressureEdit clamps to, the range
// of the selected unit.
constexpr double PressureMax[] = {50, 2586, 3.45};
constexpr const char *PressureFormat[] = {"#0.0", "##00", "0.00"};
const QColor BrowseColour(0xE8, 0xF1, 0xF9);
const QColor EditColour(0xEE, 0xEE, 0xEE);

std::string text(const QLineEdit *edit)
{
    return kv::toAnsi(edit->text());
}

void setText(QLineEdit *edit, const std::string &value)
{
    edit->setText(kv::fromAnsi(value));
}

bool numberOf(const std::string &value, double &number)
{
    // Blanks around the text are allowed; anything else that is not plain decimal fails.
    return parseNumber(trimText(value), number);
}

std::string shortest(double value)
{
    // The shortest text that reads back as the same double; it is used for range bounds in
    // messages and for converted pressures.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

QLineEdit *edit(const char *name, const char *hint, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(hint);
    // Wide enough for "99999.99" plus room for the frame.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance("99999.99") + 16);
    return e;
}

QComboBox *list(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QWidget *withUnit(QWidget *field, const char *unit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch(1);
    return row;
}

QLabel *limitLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("9999.9 ml/h") + 4);
    return label;
}

const QStringList ToleranceItems = {"\u00B15%", "\u00B15.5%", "\u00B16%", "\u00B16.5%", "\u00B18%", "\u00B110%", "\u00B115%"};

} // namespace

// --- construction --------------------------------------------------------------------------------

TPerfuvaTableEditor::TPerfuvaTableEditor(QWidget *owner)
    : QDialog(owner)
{
    // Standalone use: tests come from the file. If the file cannot be read, tests_ stays empty and
    // holdsTable_ false, so nothing is written back.
    buildForm();
    connectHandlers();
    loadTable();
    setUp();
    leaveEditMode();
    showTest(sgTestTable->Row());
}

TPerfuvaTableEditor::TPerfuvaTableEditor(QWidget *owner, std::vector<TPerInstr> *callerTests, int testNumber)
    : QDialog(owner)
    , callerTests_(callerTests)
{
    buildForm();
    connectHandlers();
    // Edits work on a copy; the caller's vector changes only in the destructor.
    if (callerTests_)
        tests_ = *callerTests_;
    // Anything other than exactly 50 tests can be shown but is never written back, neither to the
    // caller nor to the file.
    holdsTable_ = tests_.size() == TestCount;
    setUp();
    showTest(sgTestTable->Row());
    // testNumber is 1-based and matches the grid row, because row 0 is the header and setUp lists
    // the tests in index order. A valid number opens that test in edit mode.
    if (testNumber >= 1 && testNumber <= int(tests_.size())) {
        sgTestTable->setRow(testNumber);
        sgTestTable->setTopRow(testNumber);
        showTest(testNumber);
        enterEditMode();
    } else {
        leaveEditMode();
    }
}

TPerfuvaTableEditor::~TPerfuvaTableEditor()
{
    // The caller gets the tests first, then the settings are saved, then the table file is
    // written; writeTable does nothing when holdsTable_ is false.
    if (callerTests_ && holdsTable_)
        *callerTests_ = tests_;
    saveSettings();
    writeTable();
}

void TPerfuvaTableEditor::setUp()
{
    sgTestTable->clearDispLst();
    // The display list maps grid rows to test indexes. Here it is the identity, with row n + 1
    // showing test n.
    for (int i = 0; i < int(tests_.size()); ++i)
        sgTestTable->addDispLst(i);
    fillGrid();
    sgTestTable->setSelLstSize();
    sgTestTable->selectRow(sgTestTable->Row());
    loadSettings();
    // Set after loadSettings, so this is the value left in effect.
    sgTestTable->sortCol = -1;
}

void TPerfuvaTableEditor::buildForm()
{
    setObjectName(Section);
    setWindowTitle("Perfuva Test Editor");
    setMinimumSize(508, 330);
    // Both paths are relative to the program folder; writeTable updates the table file.
    tablePath_ = kv::programPath("Data\\pfv.dat");
    settingsPath_ = kv::programPath("perfuvaeditor.ini");

    auto *main = new QVBoxLayout(this);
    tbInstr = new QToolBar(this);
    tbInstr->setObjectName("tbInstr");
    auto tool = [this](const char *name, const char *caption) {
        auto *button = new QToolButton(tbInstr);
        button->setObjectName(name);
        button->setText(caption);
        button->setToolTip(caption);
        tbInstr->addWidget(button);
        return button;
    };
    tbEdit = tool("tbEdit", "Edit Test");
    tbPrint = tool("tbPrint", "Print Test Table");
    tbInstr->addSeparator();
    tbHelp = tool("tbHelp", "Help");
    main->addWidget(tbInstr);

    sgTestTable = new TkvStringGrid(this);
    sgTestTable->setObjectName("sgTestTable");
    const QStringList titles = {"Test No.", "Test Type", "Channels", "Rate (ml/h)", "Volume (ml)", "Lower Limit",
                                "Upper Limit", "Units", "Test Time (sec)", "Lockout (min)"};
    sgTestTable->setColCount(int(titles.size()));
    for (int c = 0; c < titles.size(); ++c)
        sgTestTable->setCells(c, 0, titles[c]);
    sgTestTable->multiSelect = false;
    sgTestTable->sortCol = -1;
    sgTestTable->growColumnsToHeaders();
    main->addWidget(sgTestTable, 1);

    auto *panel = new QHBoxLayout;
    auto *head = new QFormLayout;
    lblTestNumber = new QLabel("Test No. ", this);
    lblTestNumber->setObjectName("lblTestNumber");
    head->addRow(lblTestNumber);
    cbTestType = list("cbTestType", {"Rate", "Volume", "PCA", "Occlusion"}, this);
    head->addRow("Test Type:", cbTestType);
    cbChannels = list("cbChannels", {"1", "2", "3", "4"}, this);
    head->addRow("Channels:", cbChannels);
    auto *applyRow = new QHBoxLayout;
    btnApply = new QPushButton("Apply", this);
    btnApply->setObjectName("btnApply");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    applyRow->addWidget(btnApply);
    applyRow->addWidget(btnCancel);
    head->addRow(applyRow);
    panel->addLayout(head);

    pgInstrPanel = new QStackedWidget(this);
    pgInstrPanel->setObjectName("pgInstrPanel");
    pgRate = buildRatePage();
    pgPCA = buildPCAPage();
    pgOcc = buildOccPage();
    pgNone = new QWidget(pgInstrPanel);
    pgNone->setObjectName("pgNone");
    // Rate and Volume share pgRate; pgNone shows when there is no test or no type.
    for (QWidget *page : {pgRate, pgPCA, pgOcc, pgNone})
        pgInstrPanel->addWidget(page);
    pgInstrPanel->setCurrentWidget(pgNone);
    panel->addWidget(pgInstrPanel, 1);
    main->addLayout(panel);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    bottom->addWidget(btnOK);
    main->addLayout(bottom);
}

// Three value rows on the left; the tolerance and the two limits it gives on the right.
struct EditRow {
    const char *label;
    QLineEdit *edit;
    const char *unit;
};

static void layOutLimitPage(QWidget *page, const EditRow (&rows)[3], QComboBox *tolerance, QLabel *lower, QLabel *upper)
{
    auto *form = new QGridLayout(page);
    const std::pair<const char *, QWidget *> right[3] = {{"Tolerance:", tolerance}, {"Lower Limit:", lower},
                                                         {"Upper Limit:", upper}};
    for (int r = 0; r < 3; ++r) {
        form->addWidget(new QLabel(rows[r].label, page), r, 0);
        form->addWidget(withUnit(rows[r].edit, rows[r].unit, page), r, 1);
        form->addWidget(new QLabel(right[r].first, page), r, 2);
        form->addWidget(right[r].second, r, 3);
    }
    form->setRowStretch(3, 1);
}

QWidget *TPerfuvaTableEditor::buildRatePage()
{
    auto *page = new QWidget(pgInstrPanel);
    page->setObjectName("pgRate");
    txtRateRate = edit("txtRateRate", "Rate", page);
    txtRateVTBI = edit("txtRateVTBI", "VTBI", page);
    txtRateTestTime = edit("txtRateTestTime", "Test Time", page);
    cbRateTol = list("cbRateTol", ToleranceItems, page);
    lblRateLower = limitLabel("lblRateLower", page);
    lblRateUpper = limitLabel("lblRateUpper", page);
    layOutLimitPage(page, {{"Set Rate:", txtRateRate, "ml/h"}, {"Set VTBI:", txtRateVTBI, "ml"},
                           {"Test Time:", txtRateTestTime, "sec"}},
                    cbRateTol, lblRateLower, lblRateUpper);
    return page;
}

QWidget *TPerfuvaTableEditor::buildPCAPage()
{
    auto *page = new QWidget(pgInstrPanel);
    page->setObjectName("pgPCA");
    txtVol = edit("txtVol", "Bolus Volume", page);
    txtLockout = edit("txtLockout", "Lockout", page);
    // Three characters, the width formatLockout gives the lockout in the set text.
    txtLockout->setMaxLength(3);
    txtPCATestTime = edit("txtPCATestTime", "Test Time", page);
    cbPCATol = list("cbPCATol", ToleranceItems, page);
    lblPCALower = limitLabel("lblPCALower", page);
    lblPCAUpper = limitLabel("lblPCAUpper", page);
    layOutLimitPage(page, {{"Bolus Vol.:", txtVol, "ml"}, {"Lockout:", txtLockout, "min"},
                           {"Test Time:", txtPCATestTime, "sec"}},
                    cbPCATol, lblPCALower, lblPCAUpper);
    return page;
}

QWidget *TPerfuvaTableEditor::buildOccPage()
{
    auto *page = new QWidget(pgInstrPanel);
    page->setObjectName("pgOcc");
    auto *form = new QGridLayout(page);
    txtOccRate = edit("txtOccRate", "Rate", page);
    txtOccVTBI = edit("txtOccVTBI", "VTBI", page);
    // Occlusion test times come only from this list. showStored picks the item equal to the stored
    // time, or the first item.
    cbOccTestTime = list("cbOccTestTime", {"30", "60", "120", "180", "300", "600", "1200", "1800", "3000"}, page);
    txtOccPressure = edit("txtOccPressure", "Maximum Pressure", page);
    cbOccUnits = list("cbOccUnits", {"psi", "mmHg", "bar"}, page);
    form->addWidget(new QLabel("Set Rate:", page), 0, 0);
    form->addWidget(withUnit(txtOccRate, "ml/h", page), 0, 1);
    form->addWidget(new QLabel("Set VTBI:", page), 1, 0);
    form->addWidget(withUnit(txtOccVTBI, "ml", page), 1, 1);
    form->addWidget(new QLabel("Test Time:", page), 2, 0);
    form->addWidget(withUnit(cbOccTestTime, "sec", page), 2, 1);
    form->addWidget(new QLabel("Max. Pressure:", page), 0, 2);
    auto *pressure = new QHBoxLayout;
    pressure->addWidget(txtOccPressure);
    pressure->addWidget(cbOccUnits);
    form->addLayout(pressure, 0, 3);
    form->setRowStretch(3, 1);
    return page;
}

void TPerfuvaTableEditor::connectHandlers()
{
    connect(tbEdit, &QToolButton::clicked, this, &TPerfuvaTableEditor::tbEditClick);
    connect(tbPrint, &QToolButton::clicked, this, &TPerfuvaTableEditor::tbPrintClick);
    connect(tbHelp, &QToolButton::clicked, this, &TPerfuvaTableEditor::tbHelpClick);
    connect(btnApply, &QPushButton::clicked, this, &TPerfuvaTableEditor::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPerfuvaTableEditor::btnCancelClick);
    connect(btnOK, &QPushButton::clicked, this, &TPerfuvaTableEditor::btnOKClick);
    connect(sgTestTable, &QAbstractItemView::clicked, this, &TPerfuvaTableEditor::sgTestTableClick);
    connect(sgTestTable, &QAbstractItemView::doubleClicked, this, &TPerfuvaTableEditor::sgTestTableDblClick);
    connect(cbTestType, &QComboBox::activated, this, &TPerfuvaTableEditor::cbTestTypeChange);
    connect(cbRateTol, &QComboBox::activated, this, &TPerfuvaTableEditor::cbRateTolChange);
    // Both tolerance lists share one handler; computeLimits picks the page's widgets from the
    // selected type.
    connect(cbPCATol, &QComboBox::activated, this, &TPerfuvaTableEditor::cbRateTolChange);
    connect(cbOccUnits, &QComboBox::activated, this, &TPerfuvaTableEditor::cbOccUnitsChange);
    connect(cbOccTestTime, &QComboBox::activated, this, &TPerfuvaTableEditor::cbOccUnitsChange);
    // Enter and focus loss on these widgets reach eventFilter, which runs the page checks and
    // applies.
    for (QWidget *w : std::initializer_list<QWidget *>{txtRateRate, txtRateVTBI, txtRateTestTime, txtVol, txtLockout,
                                                       txtPCATestTime, txtOccRate, txtOccVTBI, txtOccPressure,
                                                       cbTestType, cbChannels, cbRateTol, cbPCATol, cbOccUnits})
        w->installEventFilter(this);
    // The current row follows the keyboard as well as the mouse.
    connect(sgTestTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { if (!editing()) showTest(sgTestTable->Row()); });
}

// --- files and settings --------------------------------------------------------------------------

bool TPerfuvaTableEditor::loadTable()
{
    tests_.clear();
    holdsTable_ = false;
    std::vector<std::uint8_t> image;
    // A file that cannot be read leaves the table empty and never written.
    if (!readTesterTable(tablePath_, 5280, image))
        return false;
    for (int n = 0; n < TestCount; ++n) {
        TPerInstr test;
        // Tests lie back to back: test n at TableOffset + 88n.
        std::copy_n(image.begin() + std::ptrdiff_t(TableOffset + std::size_t(n) * TPerInstr::Size), TPerInstr::Size,
                    test.bytes.begin());
        tests_.push_back(test);
    }
    // Set only once all 50 tests are in.
    holdsTable_ = true;
    return true;
}

std::vector<std::uint8_t> TPerfuvaTableEditor::tableImage(const std::vector<TPerInstr> &tests)
{
    // The image is written at TableOffset, so test n goes to 88n within it. Its length comes from
    // WrittenSlots rather than from tests, and tests beyond 50 are ignored.
    std::vector<std::uint8_t> image = emptyTestTable(WrittenSlots);
    for (std::size_t n = 0; n < tests.size() && n < TestCount; ++n)
        std::copy(tests[n].bytes.begin(), tests[n].bytes.end(), image.begin() + std::ptrdiff_t(n * TPerInstr::Size));
    return image;
}

bool TPerfuvaTableEditor::writeTable()
{
    // Only a whole table goes back: a form that holds no tests would write 50 empty ones.
    if (!holdsTable_)
        return false;
    const std::vector<std::uint8_t> image = tableImage(tests_);
    // On failure an error box is shown and false returned.
    if (!updateExistingFile(tablePath_, TableOffset, image.data(), image.size())) {
        kv::messageBox("Could not open proprietary instruction data file for writing.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONERROR);
        return false;
    }
    return true;
}

void TPerfuvaTableEditor::loadSettings()
{
    kv::TIniFile ini(settingsPath_);
    sgTestTable->loadGridSettings(&ini);
    sgTestTable->growColumnsToContents();
    // The default width grows until every column shows whole.
    const QMargins margins = layout()->contentsMargins();
    const int fitting = gridFittingWidth(*sgTestTable) + margins.left() + margins.right();
    // The size given is the default placement: 795 by 590, wider when the columns need more.
    loadFormPlacement(*this, ini, Section, {std::max(795, fitting), 590});
}

void TPerfuvaTableEditor::saveSettings()
{
    kv::TIniFile ini(settingsPath_);
    saveFormPlacement(*this, ini, Section);
    sgTestTable->saveGridSettings(&ini);
}

// --- grid and panel ------------------------------------------------------------------------------

std::string TPerfuvaTableEditor::formatDisplay(const std::string &value, bool whole)
{
    const std::string trimmed = trimText(value);
    // An empty field, such as the lockout of a Rate test, stays empty in the grid instead of
    // showing 0.
    if (trimmed.empty())
        return trimmed;
    double number = 0;
    // Text that is not a number shows as "0.000", as formatValue writes it.
    if (!parseNumber(trimmed, number))
        return "0.000";
    // The whole-number form is used for the lockout.
    if (whole)
        return kv::formatFloat("###0", number);
    if (number < 10)
        return kv::formatFloat("0.0##", number);
    if (number < 100)
        return kv::formatFloat("#0.0#", number);
    if (number < 1000)
        return kv::formatFloat("##0.0", number);
    return kv::formatFloat("####", number);
}

void TPerfuvaTableEditor::fillGrid()
{
    const int shown = sgTestTable->getDispLstSize();
    sgTestTable->setUpdatesEnabled(false);
    sgTestTable->setRowCount(shown + 1);
    if (shown == 0)
        sgTestTable->setRowCells(1, QStringList());
    for (int row = 1; row <= shown; ++row) {
        const int index = sgTestTable->getDispLst(row - 1);
        // Taken by reference, since getChannels may mend the stored test's channel byte.
        TPerInstr &test = tests_[std::size_t(index)];
        const std::vector<std::string> cells = {std::to_string(index + 1),
                                                test.getTypeName(),
                                                std::to_string(test.getChannels()),
                                                formatDisplay(test.getRate(), false),
                                                formatDisplay(test.getVolume(), false),
                                                formatDisplay(test.getLowerLimit(), false),
                                                formatDisplay(test.getUpperLimit(), false),
                                                test.getUnits(),
                                                std::to_string(test.getTestTime()),
                                                formatDisplay(test.getLockout(), true)};
        QStringList row_;
        for (const std::string &cell : cells)
            row_ << kv::fromAnsi(cell);
        sgTestTable->setRowCells(row, row_);
    }
    // Stored widths are kept; a column too narrow for its texts is widened.
    sgTestTable->growColumnsToContents();
    sgTestTable->setUpdatesEnabled(true);
    sgTestTable->viewport()->update();
}

int TPerfuvaTableEditor::currentIndex() const
{
    const int row = sgTestTable->Row();
    // Row 0 is the header; a row outside the listed ones maps to -1, meaning no test.
    if (row < 1 || row > sgTestTable->getDispLstSize())
        return -1;
    return sgTestTable->getDispLst(row - 1);
}

int TPerfuvaTableEditor::selectedType() const
{
    // The combo items follow the Type order, so the index is the type, or -1 when none is chosen.
    return cbTestType->currentIndex();
}

void TPerfuvaTableEditor::showPage(int type)
{
    switch (type) {
    case TPerInstr::Rate:
    case TPerInstr::Volume:
        pgInstrPanel->setCurrentWidget(pgRate);
        // unitSuffix_ is appended to the limit labels; Occlusion has none and keeps the previous
        // suffix.
        unitSuffix_ = type == TPerInstr::Rate ? " ml/h" : " ml";
        break;
    case TPerInstr::PCA:
        pgInstrPanel->setCurrentWidget(pgPCA);
        unitSuffix_ = " ml";
        break;
    case TPerInstr::Occlusion:
        pgInstrPanel->setCurrentWidget(pgOcc);
        break;
    default:
        pgInstrPanel->setCurrentWidget(pgNone);
        break;
    }
}

void TPerfuvaTableEditor::showStored(const TPerInstr &stored)
{
    TPerInstr test = stored;
    const int type = test.getType();
    showPage(type);
    // The labels show the stored limits with the page's unit, as computeLimits writes them.
    auto limitText = [this](const std::string &value) { return kv::fromAnsi(formatDisplay(value, false) + unitSuffix_); };
    switch (type) {
    case TPerInstr::Rate:
    case TPerInstr::Volume:
        setText(txtRateRate, formatDisplay(test.getRate(), false));
        setText(txtRateVTBI, formatDisplay(test.getVolume(), false));
        setText(txtRateTestTime, std::to_string(test.getTestTime()));
        // The tolerance is derived back from the stored limits as the nearest of the seven.
        cbRateTol->setCurrentIndex(test.getToleranceIndex());
        lblRateLower->setText(limitText(test.getLowerLimit()));
        lblRateUpper->setText(limitText(test.getUpperLimit()));
        break;
    case TPerInstr::PCA:
        setText(txtVol, formatDisplay(test.getVolume(), false));
        setText(txtLockout, formatDisplay(test.getLockout(), true));
        setText(txtPCATestTime, std::to_string(test.getTestTime()));
        cbPCATol->setCurrentIndex(test.getToleranceIndex());
        lblPCALower->setText(limitText(test.getLowerLimit()));
        lblPCAUpper->setText(limitText(test.getUpperLimit()));
        break;
    case TPerInstr::Occlusion: {
        setText(txtOccRate, formatDisplay(test.getRate(), false));
        setText(txtOccVTBI, formatDisplay(test.getVolume(), false));
        const int item = cbOccTestTime->findText(QString::number(test.getTestTime()));
        // A stored time missing from the list shows as the first item, 30 seconds, which the next
        // Apply then stores.
        cbOccTestTime->setCurrentIndex(item >= 0 ? item : 0);
        // For Occlusion the upper limit is the pressure.
        setText(txtOccPressure, formatDisplay(test.getUpperLimit(), false));
        // currentUnit_ records the unit the pressure text is in, so a later unit change converts
        // from it.
        currentUnit_ = test.getPressureUnit();
        cbOccUnits->setCurrentIndex(currentUnit_);
        break;
    }
    default:
        break;
    }
}

void TPerfuvaTableEditor::showTest(int row)
{
    if (row < 1 || row > sgTestTable->getDispLstSize()) {
        lblTestNumber->setText("Test No. ");
        cbTestType->setCurrentIndex(-1);
        showPage(TPerInstr::Undefined);
        return;
    }
    const int index = sgTestTable->getDispLst(row - 1);
    TPerInstr &test = tests_[std::size_t(index)];
    lblTestNumber->setText("Test No. " + QString::number(index + 1));
    const int type = test.getType();
    // An Undefined type clears the type list, and showStored then shows pgNone.
    cbTestType->setCurrentIndex(type == TPerInstr::Undefined ? -1 : type);
    // getChannels returns 1 to 4, so the index is 0 to 3.
    cbChannels->setCurrentIndex(test.getChannels() - 1);
    showStored(test);
}

bool TPerfuvaTableEditor::editing() const
{
    // Edit mode means exactly that the grid is disabled; enterEditMode and leaveEditMode keep the
    // two in step.
    return !sgTestTable->isEnabled();
}

void TPerfuvaTableEditor::enterEditMode()
{
    // With no test under the current row the dialog stays in browse mode.
    if (currentIndex() < 0)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{cbTestType, cbChannels, pgRate, pgPCA, pgOcc, btnApply, btnCancel})
        w->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{sgTestTable, btnOK, tbEdit, tbPrint})
        w->setEnabled(false);
    // The alternate row colour marks the mode.
    sgTestTable->altRowColor = EditColour;
    sgTestTable->viewport()->update();
}

void TPerfuvaTableEditor::leaveEditMode()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cbTestType, cbChannels, pgRate, pgPCA, pgOcc, btnApply, btnCancel})
        w->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{sgTestTable, btnOK, tbEdit, tbPrint})
        w->setEnabled(true);
    sgTestTable->altRowColor = BrowseColour;
    sgTestTable->viewport()->update();
}

// --- computing and checking ----------------------------------------------------------------------

void TPerfuvaTableEditor::computeTestTime()
{
    double rate = 0, volume = 0;
    if (!numberOf(text(txtRateRate), rate))
        rate = 0;
    if (!numberOf(text(txtRateVTBI), volume))
        volume = 0;
    // The result is the seconds needed to deliver the VTBI at the rate: 2 ml at 5 ml/h gives 1440
    // s, and 10 ml at 400 ml/h gives 90 s. A zero or unreadable rate gives 0, which the clamp
    // raises to 10; every result stays within 10 to 9999, the range setTestTime stores.
    double seconds = rate == 0 ? 0 : volume * 3600 / rate;
    seconds = std::clamp(seconds, 10.0, 9999.0);
    setText(txtRateTestTime, kv::formatFloat("###0", seconds));
}

void TPerfuvaTableEditor::computeLimits()
{
    const int type = selectedType();
    // Rate checks the rate, Volume the VTBI and PCA the bolus volume.
    QLineEdit *nominalEdit = type == TPerInstr::Rate ? txtRateRate : type == TPerInstr::Volume ? txtRateVTBI : txtVol;
    QComboBox *tolerance = type == TPerInstr::PCA ? cbPCATol : cbRateTol;
    QLabel *lower = type == TPerInstr::PCA ? lblPCALower : lblRateLower;
    QLabel *upper = type == TPerInstr::PCA ? lblPCAUpper : lblRateUpper;
    // The widgets are picked before this check, but no type or Occlusion computes nothing.
    if (type < 0 || type == TPerInstr::Occlusion)
        return;
    double nominal = 0;
    if (!numberOf(text(nominalEdit), nominal))
        nominal = 0;
    const double p = Tolerances[std::clamp(tolerance->currentIndex(), 0, 6)];
    // At 5 ml/h and ±5% the limits are 4.75 and 5.25; they are always kept within 0.1 and 9999.
    const double low = std::max(nominal * (100 - p) / 100, 0.1);
    const double high = std::min(nominal * (100 + p) / 100, 9999.0);
    // The label texts carry unitSuffix_. applyTest hands them to setCheckText, whose formatValue
    // strips the unit again through cleanNumber.
    lower->setText(kv::fromAnsi(formatDisplay(kv::formatFloat("0.##########", low), false) + unitSuffix_));
    upper->setText(kv::fromAnsi(formatDisplay(kv::formatFloat("0.##########", high), false) + unitSuffix_));
}

bool TPerfuvaTableEditor::checkRange(QLineEdit *edit, double min, double max)
{
    // The tooltip names the field in the message.
    const std::string hint = kv::toAnsi(edit->toolTip());
    double value = 0;
    if (!numberOf(text(edit), value)) {
        kv::messageBox(hint + " must be a valid number.", InvalidCaption, kv::MB_OK | kv::MB_ICONWARNING);
        return false;
    }
    if (value < min || value > max) {
        kv::messageBox(hint + " must be between " + shortest(min) + " and " + shortest(max), InvalidCaption,
                       kv::MB_OK | kv::MB_ICONWARNING);
        return false;
    }
    return true;
}

bool TPerfuvaTableEditor::validatePage()
{
    // Each type has its own ranges; the first field that fails shows its message and ends the
    // check.
    switch (selectedType()) {
    case TPerInstr::Rate:
    case TPerInstr::Volume:
        return checkRange(txtRateRate, 0.1, 999.9) && checkRange(txtRateVTBI, 0.1, 9999)
               && checkRange(txtRateTestTime, 10, 9999);
    case TPerInstr::PCA:
        return checkRange(txtVol, 0.5, 99.99) && checkRange(txtLockout, 1, 120) && checkRange(txtPCATestTime, 10, 9999);
    case TPerInstr::Occlusion: {
        const int unit = std::clamp(cbOccUnits->currentIndex(), 0, 2);
        if (!checkRange(txtOccRate, 0.1, 999.9) || !checkRange(txtOccVTBI, 0.1, 9999)
            || !checkRange(txtOccPressure, PressureMin[unit], PressureMax[unit]))
            return false;
        // Only a pressure that passed its range is reformatted in its unit's pattern.
        formatPressureEdit();
        return true;
    }
    default:
        // With no type selected the check fails, so nothing is applied.
        return false;
    }
}

void TPerfuvaTableEditor::formatPressureEdit()
{
    double value = 0;
    if (!numberOf(text(txtOccPressure), value))
        return;
    const int unit = std::clamp(cbOccUnits->currentIndex(), 0, 2);
    // The value is clamped to the unit's range before formatting.
    value = std::clamp(value, PressureMin[unit], PressureMax[unit]);
    setText(txtOccPressure, kv::formatFloat(PressureFormat[unit], value));
}

double TPerfuvaTableEditor::unitFactor(int from, int to)
{
    // The row is the unit converted from and the column the unit converted to, both in psi, mmHg,
    // bar order: 20 psi times 51.715 gives 1034.3 mmHg.
    static constexpr double Factors[3][3] = {{1, 51.715, 0.068948}, {0.019337, 1, 0.0013332}, {14.504, 750.06, 1}};
    // Out-of-range indexes leave the value unchanged.
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return 1;
    return Factors[from][to];
}

void TPerfuvaTableEditor::cbOccUnitsChange()
{
    const int selected = cbOccUnits->currentIndex();
    // There is nothing to convert when the unit did not change or no item is selected.
    if (selected == currentUnit_ || selected < 0)
        return;
    double value = 0;
    if (!numberOf(text(txtOccPressure), value)) {
        // An unreadable pressure cannot be converted, so the list goes back to the unit the text
        // is in.
        cbOccUnits->setCurrentIndex(currentUnit_);
        return;
    }
    setText(txtOccPressure, shortest(value * unitFactor(currentUnit_, selected)));
    currentUnit_ = selected;
    // The converted value is then clamped to the new unit's range and formatted in its pattern.
    formatPressureEdit();
}

void TPerfuvaTableEditor::loadDefaults(int type)
{
    switch (type) {
    case TPerInstr::Rate:
    case TPerInstr::Volume:
        setText(txtRateRate, type == TPerInstr::Rate ? "5.0" : "400.0");
        setText(txtRateVTBI, type == TPerInstr::Rate ? "2.0" : "10.0");
        // The Rate defaults (5 ml/h, 2 ml) give 1440 s and the Volume defaults (400 ml/h, 10 ml)
        // give 90 s; the limits then follow at ±5%.
        computeTestTime();
        cbRateTol->setCurrentIndex(0);
        computeLimits();
        break;
    case TPerInstr::PCA:
        setText(txtVol, "1.0");
        setText(txtLockout, "5");
        setText(txtPCATestTime, "1800");
        cbPCATol->setCurrentIndex(0);
        computeLimits();
        break;
    case TPerInstr::Occlusion:
        setText(txtOccRate, "100.0");
        setText(txtOccVTBI, "999.0");
        cbOccTestTime->setCurrentIndex(0);
        setText(txtOccPressure, "20.0");
        cbOccUnits->setCurrentIndex(0);
        // Keeps currentUnit_ in step with the list, which was set just before.
        currentUnit_ = 0;
        break;
    default:
        break;
    }
}

void TPerfuvaTableEditor::cbTestTypeChange()
{
    const int type = selectedType();
    // showPage also sets unitSuffix_ before loadDefaults computes the limits.
    showPage(type);
    const int index = currentIndex();
    if (index < 0)
        return;
    const TPerInstr &stored = tests_[std::size_t(index)];
    // A type other than the stored one gets defaults. Returning to the stored type shows the
    // stored values again for Rate and Volume, whose shared page the other of the two may have
    // overwritten; PCA and Occlusion keep what their page holds.
    if (type != stored.getType())
        loadDefaults(type);
    else if (type == TPerInstr::Rate || type == TPerInstr::Volume)
        showStored(stored);
}

void TPerfuvaTableEditor::cbRateTolChange()
{
    computeLimits();
}

// --- applying ------------------------------------------------------------------------------------

void TPerfuvaTableEditor::applyTest()
{
    const int index = currentIndex();
    const int type = selectedType();
    if (index < 0 || type < 0 || type > TPerInstr::Occlusion)
        return;
    TPerInstr &test = tests_[std::size_t(index)];
    // The type must be stored first, because setSetText and setCheckText choose their texts by the
    // stored type.
    test.setType(type);
    test.setChannels(cbChannels->currentIndex() + 1);
    auto wholeOr10 = [](const QString &value) {
        long seconds = 0;
        // Text that is no whole number stores 10 s. The clamp to ±99999 keeps the int conversion
        // in range, and setTestTime then caps anything longer than four characters at 9999.
        return parseWholeNumber(kv::toAnsi(value), seconds) ? int(std::clamp<long>(seconds, -99999, 99999)) : 10;
    };
    switch (type) {
    case TPerInstr::Rate:
    case TPerInstr::Volume:
        test.setSetText(text(txtRateRate), text(txtRateVTBI));
        // The limits come from the label texts, unit included; formatValue strips the unit.
        test.setCheckText(kv::toAnsi(lblRateLower->text()), kv::toAnsi(lblRateUpper->text()));
        test.setTestTime(wholeOr10(txtRateTestTime->text()));
        break;
    case TPerInstr::PCA:
        test.setSetText(text(txtVol), text(txtLockout));
        test.setCheckText(kv::toAnsi(lblPCALower->text()), kv::toAnsi(lblPCAUpper->text()));
        test.setTestTime(wholeOr10(txtPCATestTime->text()));
        break;
    case TPerInstr::Occlusion:
        test.setSetText(text(txtOccRate), text(txtOccVTBI));
        // The unit list's text is written after the pressure and also chooses its padding.
        test.setCheckText(text(txtOccPressure), kv::toAnsi(cbOccUnits->currentText()));
        test.setTestTime(wholeOr10(cbOccTestTime->currentText()));
        break;
    default:
        break;
    }
    // Edit mode ends before the refill, so the grid is enabled again and the current row shows the
    // new texts.
    leaveEditMode();
    fillGrid();
    showTest(sgTestTable->Row());
}

// --- handlers ------------------------------------------------------------------------------------

void TPerfuvaTableEditor::sgTestTableClick()
{
    showTest(sgTestTable->Row());
}

void TPerfuvaTableEditor::sgTestTableDblClick()
{
    if (currentIndex() >= 0)
        enterEditMode();
}

void TPerfuvaTableEditor::tbEditClick()
{
    enterEditMode();
}

void TPerfuvaTableEditor::btnApplyClick()
{
    if (validatePage())
        applyTest();
}

void TPerfuvaTableEditor::btnCancelClick()
{
    leaveEditMode();
    // Showing the stored test again discards whatever the page held.
    showTest(sgTestTable->Row());
    fillGrid();
}

void TPerfuvaTableEditor::btnOKClick()
{
    // The file and the caller's tests are written in the destructor, not here.
    done(QDialog::Accepted);
}

void TPerfuvaTableEditor::tbHelpClick()
{
    kv::htmlHelp(kv::programPath("PerfuvaEditorHelp.chm"), "TestTableEditor.html");
}

void TPerfuvaTableEditor::fillListing(GridListing &listing) const
{
    listing.jobTitle = "KV480 Perfuva Test Listing";
    listing.top = {{0, listing.jobTitle}};
    listing.headerLine = 2;
    listing.firstRowLine = 3;
    listing.landscape = true;
    // The listing takes the rows as the grid shows them.
    takeGridRows(*sgTestTable, listing);
}

void TPerfuvaTableEditor::tbPrintClick()
{
    GridListing listing;
    fillListing(listing);
    printGridListingWithDialog(this, listing);
}

void TPerfuvaTableEditor::txtRateExit()
{
    // The computations run only after the page passes every check.
    if (validatePage()) {
        computeTestTime();
        computeLimits();
    }
}

void TPerfuvaTableEditor::txtPCAExit()
{
    if (validatePage())
        computeLimits();
}

void TPerfuvaTableEditor::txtOccExit()
{
    validatePage();
}

void TPerfuvaTableEditor::txtTestTimeExit(QLineEdit *edit)
{
    double seconds = 0;
    // Rewrites the seconds in the whole-number pattern.
    if (validatePage() && numberOf(text(edit), seconds))
        setText(edit, kv::formatFloat("###0", seconds));
}

void TPerfuvaTableEditor::rateKeyDown()
{
    if (!validatePage())
        return;
    computeTestTime();
    computeLimits();
    // Enter computes the time and the limits and applies them in one step.
    applyTest();
}

void TPerfuvaTableEditor::PCAKeyDown()
{
    if (!validatePage())
        return;
    computeLimits();
    applyTest();
}

void TPerfuvaTableEditor::txtOccKeyDown()
{
    if (validatePage())
        applyTest();
}

void TPerfuvaTableEditor::txTestTimeKeyDown(QLineEdit *edit)
{
    double seconds = 0;
    if (!validatePage())
        return;
    if (numberOf(text(edit), seconds))
        setText(edit, kv::formatFloat("###0", seconds));
    applyTest();
}

void TPerfuvaTableEditor::cbKeyDown()
{
    // Enter on a list applies the test directly.
    applyTest();
}

bool TPerfuvaTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Return and the keypad Enter count alike.
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    const bool exit = event->type() == QEvent::FocusOut;
    // The page checks run in edit mode only, and one at a time: a box of a check takes the focus
    // from the edit, which must not start the same check again. Leaving an edit for Cancel checks
    // nothing, since Cancel throws the page away.
    if ((!enter && !exit) || !editing() || checking_)
        return QDialog::eventFilter(watched, event);
    // Focus lost while the dialog is no longer visible also checks nothing.
    if (exit && (QApplication::focusWidget() == btnCancel || !isVisible()))
        return QDialog::eventFilter(watched, event);
    // checking_ stays set for the whole handler, so a message box opened by a check cannot start
    // another.
    checking_ = true;
    if (watched == cbTestType || watched == cbChannels || watched == cbRateTol || watched == cbPCATol
        || watched == cbOccUnits) {
        // Lists react only to Enter; leaving them checks nothing.
        if (enter)
            cbKeyDown();
    } else if (watched == txtRateRate || watched == txtRateVTBI) {
        enter ? rateKeyDown() : txtRateExit();
    } else if (watched == txtVol || watched == txtLockout) {
        enter ? PCAKeyDown() : txtPCAExit();
    } else if (watched == txtOccRate || watched == txtOccVTBI || watched == txtOccPressure) {
        enter ? txtOccKeyDown() : txtOccExit();
    } else if (watched == txtRateTestTime || watched == txtPCATestTime) {
        auto *edit = static_cast<QLineEdit *>(watched);
        enter ? txTestTimeKeyDown(edit) : txtTestTimeExit(edit);
    }
    checking_ = false;
    // Enter is consumed here and reaches no other handler; focus loss goes on to the dialog's own
    // filter.
    return enter ? true : QDialog::eventFilter(watched, event);
}
