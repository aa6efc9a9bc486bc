/*
 * Runs a dialog that shows the Defira tests in a grid, with one stacked page of controls per test
 * type, and writes edits back into the TDefInstr records. In view mode, moving along the grid
 * shows the current test on its page. From test 8 on, Edit Test or a double click enables the
 * page. Apply checks the page, writes the controls through the TDefInstr setters, refills the grid
 * and returns to view mode; Cancel reloads the page from the record. One constructor reads the
 * table itself, while the other edits a copy of a caller's tests and can open in edit mode on one
 * test. Destruction returns that copy, then saves settings and the table.
 */
#include "Plugins/Defiraplan/TDefiraTableEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/FormatFloat.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Defiraplan/DefiraGridLayout.h"
#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TesterFormPlacement.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace {

constexpr char Section[] = "DefiraTableEditor";
constexpr char InvalidCaption[] = "Invalid data entered";
// Grid rows 1 to 7 show tests that never enter edit mode. Every test is listed in slot order, so
// grid row r holds test number r and a row doubles as a test number.
constexpr int FirstEditableTest = 8;
// The alternate-row colour tells view mode and edit mode apart.
const QColor ViewRowColor(0xE8, 0xF1, 0xF9);
const QColor EditRowColor(0xEE, 0xEE, 0xEE);

QString qs(const std::string &text)
{
    // Latin-1 both ways, so each record byte maps to one character and back.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string text(const QLineEdit *edit)
{
    return edit->text().toLatin1().toStdString();
}

bool integerOf(const std::string &text, int &value)
{
    // std::from_chars takes no leading '+', so it is stepped over by hand, and the whole trimmed
    // text must be used. Examples: " +12 " gives 12 and "-5" gives -5, while "12a" and a lone "+"
    // fail.
    const std::string t = trimText(text);
    const char *first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char *last = t.data() + t.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return first != last && error == std::errc() && end == last;
}

bool realOf(const std::string &text, double &value)
{
    // Unlike integerOf, a leading '+' is not accepted here, and the whole trimmed text must still
    // be a number.
    const std::string t = trimText(text);
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && error == std::errc() && end == t.data() + t.size();
}

int numberOr(const std::string &text, int fallback)
{
    int value = 0;
    return integerOf(text, value) ? value : fallback;
}

std::vector<std::string> toleranceEntries()
{
    std::vector<std::string> entries;
    // Entries keep the order of tolerances(), so a list index is the same tolerance index the
    // getters return.
    for (const int percent : TDefInstr::tolerances())
        entries.push_back("\xB1" + std::to_string(percent) + "%");
    return entries;
}

std::vector<std::string> waveEntries(bool withNone)
{
    const auto &all = TDefInstr::waveNames();
    // Without None the list starts at the first ECG wave rather than at "None".
    return std::vector<std::string>(all.begin() + (withNone ? 0 : 1), all.end());
}

// The percentage of a tolerance list, or the one stored when the list shows none.
int tolerancePercent(const QComboBox *list, int stored)
{
    // With no selection the stored percentage is kept. Example: no selection and a stored -1 (no
    // number) give 0.
    const int index = list->currentIndex();
    if (index >= 0 && index < int(TDefInstr::tolerances().size()))
        return TDefInstr::tolerances()[std::size_t(index)];
    return std::max(stored, 0);
}

void select(QComboBox *list, int index)
{
    // An index outside the list, such as the -1 a getter gives for a missing field, leaves the
    // list with no selection rather than a stale one.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QLabel *label(const char *caption, QWidget *parent)
{
    return new QLabel(QString::fromLatin1(caption), parent);
}

} // namespace

TDefiraTableEditor::TDefiraTableEditor(QWidget *owner)
    : QDialog(owner)
{
    // buildForm must come first, because setupGrid and viewMode use the grid and controls it
    // creates.
    buildForm();
    loadTable();
    setupGrid();
    viewMode();
}

TDefiraTableEditor::TDefiraTableEditor(QWidget *owner, std::vector<TDefInstr> *callerTests, const int *testNumber)
    : QDialog(owner)
    , callerTests_(callerTests)
{
    // The file is not read here: the tests come only from the caller, and a null caller leaves the
    // table empty.
    buildForm();
    tablePath_ = defiraTableFile();
    if (callerTests_)
        tests_ = *callerTests_;
    setupGrid();
    const int number = testNumber ? *testNumber : 0;
    // The number is both a grid row and a test number. Numbers below 8 or past the last test open
    // in view mode. Example: 12 with 150 tests moves to row 12, scrolls it to the top, shows its
    // page and enables it.
    if (number >= FirstEditableTest && number <= int(tests_.size())) {
        moveToRow(number);
        sgTestTable->setTopRow(number);
        showTest();
        editMode();
    } else {
        viewMode();
    }
}

TDefiraTableEditor::~TDefiraTableEditor()
{
    // Only applied edits are in tests_, so an edit still open when the dialog goes is dropped.
    if (callerTests_)
        *callerTests_ = tests_;
    saveSettings();
    saveTable();
}

void TDefiraTableEditor::buildForm()
{
    setObjectName("DefiraTableEditor");
    setWindowTitle("Defira Test Table Editor");
    setMinimumSize(687, 377);
    // Set before the grid is filled, because loadSettings in setupGrid reads this file.
    settingsPath_ = kv::programPath("defiraeditor.ini");

    auto *layout = new QVBoxLayout(this);
    tbTable = new QToolBar(this);
    tbTable->setObjectName("tbTable");
    tbTable->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto tool = [this](const char *name, const char *caption, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(tbTable);
        button->setObjectName(name);
        button->setText(caption);
        button->setToolTip(caption);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        tbTable->addWidget(button);
        return button;
    };
    // The tool buttons go into the toolbar in this order.
    tbEdit = tool("tbEdit", "Edit Test", QStyle::SP_FileDialogDetailedView);
    tbPrint = tool("tbPrint", "Print Test Table", QStyle::SP_DialogSaveButton);
    tbTable->addSeparator();
    tbHelp = tool("tbHelp", "Help", QStyle::SP_DialogHelpButton);
    layout->addWidget(tbTable);

    sgTestTable = new TkvStringGrid(this);
    sgTestTable->setObjectName("sgTestTable");
    sgTestTable->multiSelect = false;
    sgTestTable->sortCol = -1; // the table keeps its slot order
    sgTestTable->setColCount(5);
    const char *headings[] = {"Test No.", "Test Type", "Task", "Wave", "Wave Scale"};
    for (int col = 0; col < 5; ++col)
        sgTestTable->setCells(col, 0, headings[col]);
    // Starting widths; loadSettings may replace them with stored ones.
    const int widths[] = {60, 130, 290, 210, 80};
    for (int col = 0; col < 5; ++col)
        sgTestTable->setColWidths(col, widths[col]);
    layout->addWidget(sgTestTable, 1);

    auto *lower = new QHBoxLayout;
    auto *pagePanel = new QVBoxLayout;
    lblTestNum = new QLabel("Test No. ", this);
    lblTestNum->setObjectName("lblTestNum");
    QFont bold = lblTestNum->font();
    bold.setBold(true);
    lblTestNum->setFont(bold);
    pagePanel->addWidget(lblTestNum);
    pgInstrPanel = new QStackedWidget(this);
    pgInstrPanel->setObjectName("pgInstrPanel");
    // Pages are added in TestType order, so setCurrentIndex(type) shows a test's page. The plain
    // widget at the end sits at index NoType and is shown when no test is selected.
    for (QWidget *page : {buildPromptPage(), buildEnergyPage(), buildChargePage(), buildCardioPage(),
                          buildPulsePage(), buildLoadPage(), buildRefrPage(), buildNoisePage(), buildSensPage(),
                          buildAedPage(), new QWidget})
        pgInstrPanel->addWidget(page);
    pagePanel->addWidget(pgInstrPanel);
    lower->addLayout(pagePanel, 1);

    auto *buttons = new QVBoxLayout;
    btnApply = new QPushButton("Apply", this);
    btnApply->setObjectName("btnApply");
    btnApply->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    // Apply and Cancel join the controls that only edit mode enables. OK is kept out and disabled
    // while editing instead, so it cannot be pressed with an edit open.
    editControls_.push_back(btnApply);
    editControls_.push_back(btnCancel);
    for (QPushButton *button : {btnApply, btnCancel}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    btnOK->setMinimumWidth(90);
    buttons->addWidget(btnOK);
    lower->addLayout(buttons);
    layout->addLayout(lower);
    // Runs last because it connects to controls that the page builders create.
    connectHandlers();
}

QComboBox *TDefiraTableEditor::makeList(const char *name, const std::vector<std::string> &items, bool edit)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    for (const std::string &item : items)
        list->addItem(qs(item));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only lists made with edit set are switched by editMode and viewMode; the others keep their
    // state.
    if (edit)
        editControls_.push_back(list);
    return list;
}

QLineEdit *TDefiraTableEditor::makeEdit(const char *name, const char *hint, bool edit)
{
    auto *line = new QLineEdit(this);
    line->setObjectName(name);
    // The hint becomes the tool tip, which the range and order checks use as the field's name in
    // their warnings.
    if (hint)
        line->setToolTip(hint);
    if (edit)
        editControls_.push_back(line);
    return line;
}

QSpinBox *TDefiraTableEditor::makeSpin(const char *name, int low, int high, int step)
{
    auto *spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    // The value changes by its arrows only: typed characters are dropped.
    spin->installEventFilter(this);
    // A spin box's inner line edit is one of its children, so the filter must sit on the children
    // too to catch keys before they reach it.
    for (QObject *child : spin->children())
        child->installEventFilter(this);
    spins_.push_back(spin);
    editControls_.push_back(spin);
    return spin;
}

bool TDefiraTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key counts as inside a spin box when it targets the box or one of its direct children.
        const bool inSpin = std::any_of(spins_.begin(), spins_.end(), [watched](QWidget *spin) {
            return watched == spin || watched->parent() == spin;
        });
        const QString typed = key->text();
        // Any key that produces text other than "&" or "(" counts as typing, and so does Delete.
        // Keys without text, such as the arrows, pass through and step the value. Returning true
        // swallows the key.
        const bool typing = (!typed.isEmpty() && typed != "&" && typed != "(") || key->key() == Qt::Key_Delete;
        if (inSpin && typing)
            return true;
    }
    // Leaving one of the checked edits runs its exit handler. The event still goes on, so focus
    // moves even when a warning appears.
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtEnergyEnergy || watched == txtChargeEnergy || watched == txtCardioEnergy)
            txtEnergyExit(static_cast<QLineEdit *>(watched));
        else if (watched == txtPulseCurrent)
            txtPulseCurrentExit();
        else if (watched == txtPulseRate)
            txtPulseRateExit();
        else if (watched == txtRefrLower || watched == txtRefrUpper)
            txtRefrLimitExit(static_cast<QLineEdit *>(watched));
        else if (watched == txtSensLimit)
            txtSensLimitExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TDefiraTableEditor::connectHandlers()
{
    connect(tbEdit, &QToolButton::clicked, this, &TDefiraTableEditor::tbEditClick);
    connect(tbPrint, &QToolButton::clicked, this, &TDefiraTableEditor::tbPrintClick);
    connect(tbHelp, &QToolButton::clicked, this, &TDefiraTableEditor::tbHelpClick);
    connect(btnApply, &QPushButton::clicked, this, &TDefiraTableEditor::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TDefiraTableEditor::btnCancelClick);
    connect(btnOK, &QPushButton::clicked, this, &TDefiraTableEditor::btnOKClick);
    // currentRowChanged fires for keyboard moves as well as clicks, so the page follows the
    // current row.
    connect(sgTestTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { sgTestTableClick(); });
    connect(sgTestTable, &QAbstractItemView::doubleClicked, this, &TDefiraTableEditor::sgTestTableDblClick);
    // activated is sent only when the user picks an entry, not when showRecord selects one, so
    // showRecord refills the dependent wave lists itself.
    connect(cbEnergyWave, &QComboBox::activated, this, &TDefiraTableEditor::cbEnergyWaveChange);
    connect(cbChargeWave, &QComboBox::activated, this, &TDefiraTableEditor::cbChargeWaveChange);
    connect(cbCardioWaveBank, &QComboBox::activated, this, &TDefiraTableEditor::cbCardioWaveBankChange);
    connect(cbRefrWaveBank, &QComboBox::activated, this, &TDefiraTableEditor::cbRefrWaveBankChange);
    connect(cbSensWaveBank, &QComboBox::activated, this, &TDefiraTableEditor::cbSensWaveBankChange);
    // textEdited is not sent by setText, so the rewrites on focus out do not trigger these
    // handlers again. Charge Time has no range list and so no key-up handler.
    connect(txtEnergyEnergy, &QLineEdit::textEdited, this, &TDefiraTableEditor::txtEnergyEnergyKeyUp);
    connect(txtCardioEnergy, &QLineEdit::textEdited, this, &TDefiraTableEditor::txtCardioEnergyKeyUp);
    for (QLineEdit *edit : {txtEnergyEnergy, txtChargeEnergy, txtCardioEnergy, txtPulseCurrent, txtPulseRate,
                            txtRefrLower, txtRefrUpper, txtSensLimit})
        edit->installEventFilter(this);
}

// --- table file and settings ---------------------------------------------------------------------

void TDefiraTableEditor::loadTable()
{
    tablePath_ = defiraTableFile();
    readDefiraTests(tests_);
}

void TDefiraTableEditor::saveTable()
{
    // Only a table that was read whole goes back (a failed read leaves no tests, which the writer
    // refuses); the last three records are cleared every time.
    writeDefiraTests(tests_);
}

void TDefiraTableEditor::loadSettings()
{
    kv::TIniFile ini(settingsPath_);
    loadGridLayout(*sgTestTable, ini);
    // The default width grows to show every column whole in the font this machine has.
    const int fitting = gridContentWidth(*sgTestTable) + 2 * sgTestTable->frameWidth()
                        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + layout()->contentsMargins().left()
                        + layout()->contentsMargins().right() + 4;
    // The default width is never less than 795.
    loadFormPlacement(*this, ini, Section, QSize(std::max(795, fitting), 590));
}

void TDefiraTableEditor::saveSettings()
{
    kv::TIniFile ini(settingsPath_);
    saveFormPlacement(*this, ini, Section);
    sgTestTable->saveGridSettings(&ini);
}

// --- grid ----------------------------------------------------------------------------------------

void TDefiraTableEditor::setupGrid()
{
    // Every test goes in, in slot order, so display entry r-1 is test index r-1, shown on grid row
    // r.
    sgTestTable->clearDispLst();
    for (std::size_t i = 0; i < tests_.size(); ++i)
        sgTestTable->addDispLst(int(i));
    fillGrid();
    moveToRow(1);
    showTest();
    // Settings load last, so the width fit measures cells that are already filled.
    loadSettings();
}

void TDefiraTableEditor::fillGrid()
{
    // The current row is saved before the refill and restored only if it still exists.
    const int current = sgTestTable->Row();
    sgTestTable->setUpdatesEnabled(false);
    const int shown = sgTestTable->getDispLstSize();
    // One heading row plus one row per test, and at least two rows so an empty table keeps a blank
    // body row. Example: 150 tests give 151 rows.
    sgTestTable->setRowCount(std::max(shown + 1, 2));
    if (shown == 0)
        sgTestTable->setRowCells(1, QStringList{"", "", "", "", ""});
    for (int r = 1; r <= shown; ++r) {
        const int index = sgTestTable->getDispLst(r - 1);
        const TDefInstr &test = tests_[std::size_t(index)];
        sgTestTable->setRowCells(r, {QString::number(index + 1), qs(test.getTestTypeName()), qs(test.getTask()),
                                     qs(test.getWaveName()), qs(test.getScaleName())});
    }
    sgTestTable->setSelLstSize();
    sgTestTable->setUpdatesEnabled(true);
    if (current >= 1 && current < sgTestTable->RowCount())
        moveToRow(current);
}

void TDefiraTableEditor::moveToRow(int row)
{
    sgTestTable->setRow(row);
    sgTestTable->deselectAll();
    sgTestTable->selectRow(row);
}

int TDefiraTableEditor::currentTest() const
{
    const int row = sgTestTable->Row();
    // Row 0 is the heading, and a row past the display list, such as the blank row of an empty
    // table, has no test either.
    if (row < 1 || row > sgTestTable->getDispLstSize())
        return -1;
    return sgTestTable->getDispLst(row - 1);
}

void TDefiraTableEditor::fillListing(GridListing &listing) const
{
    listing.top = {{0, "KV480 Defira Test Listing", kv::fsBold}};
    listing.headerLine = 2;
    listing.firstRowLine = 3;
    listing.landscape = true;
    listing.jobTitle = "KV480 Defira Test Listing";
    // The listing prints the grid rows as they are shown.
    takeGridRows(*sgTestTable, listing);
}

// --- showing a test and the modes ----------------------------------------------------------------

void TDefiraTableEditor::sgTestTableClick()
{
    // While editing, the grid is disabled and the page holds edits not yet applied, so the page
    // must not be reloaded.
    if (!editing_)
        showTest();
}

void TDefiraTableEditor::showTest()
{
    const int row = sgTestTable->Row();
    const int index = currentTest();
    // Edit Test needs view mode, a row from test 8 on, and a test behind the row.
    tbEdit->setEnabled(!editing_ && row >= FirstEditableTest && index >= 0);
    // Shows the row, which equals the test number, or 0 when no test is selected.
    lblTestNum->setText("Test No. " + QString::number(index >= 0 ? row : 0));
    if (index < 0) {
        pgInstrPanel->setCurrentIndex(NoTypePage);
        return;
    }
    showRecord(tests_[std::size_t(index)]);
}

void TDefiraTableEditor::fillPacerWaves(QComboBox *list, int bank, bool refractory)
{
    list->clear();
    // The refractory list holds pulses 1 and 2, so its index 0 is pulse 1; the other lists hold
    // pulses 0 to 4. A bank of -1 from a list with no selection builds its codes as bank 0.
    const int first = refractory ? 1 : 0;
    const int last = refractory ? 2 : 4;
    for (int pulse = first; pulse <= last; ++pulse)
        list->addItem(qs(TDefInstr::pulseNames()[std::size_t(pulse)] + " ("
                         + TDefInstr::pacerShortCode(std::max(bank, 0), pulse) + ")"));
}

void TDefiraTableEditor::showRecord(TDefInstr &test)
{
    const int type = test.getTestType();
    pgInstrPanel->setCurrentIndex(type);
    // Leaves an edit empty for the -1 that a getter gives when the text holds no such field.
    const auto number = [](int value) { return value < 0 ? QString() : QString::number(value); };
    switch (type) {
    case TDefInstr::Prompt:
        txtPromptTask->setText(qs(test.getTask()));
        break;
    case TDefInstr::Energy:
        txtEnergyEnergy->setText(number(test.getEnergy()));
        select(cbEnergyTol, test.getEnergyTolerance());
        select(cbEnergyRange, test.getEnergyRange());
        select(cbEnergyTrigger, test.getTriggerMode());
        select(cbEnergyTimer, test.getTimer());
        select(cbEnergyWave, test.getWaveIndex());
        // With wave None (index 0), the scale list shows its first entry whatever scale digit is
        // stored.
        select(cbEnergyScale, test.getWaveIndex() == 0 ? 0 : test.getScaleIndex());
        break;
    case TDefInstr::ChargeTime:
        txtChargeEnergy->setText(number(test.getEnergy()));
        select(cbChargeTol, test.getEnergyTolerance());
        select(cbChargeTrigger, test.getTriggerMode());
        select(cbChargeTimer, test.getTimer());
        select(cbChargeWave, test.getWaveIndex());
        select(cbChargeScale, test.getWaveIndex() == 0 ? 0 : test.getScaleIndex());
        spinChargeTime->setValue(test.getChargeTime());
        break;
    case TDefInstr::Cardioversion:
        txtCardioEnergy->setText(number(test.getEnergy()));
        select(cbCardioTol, test.getEnergyTolerance());
        select(cbCardioRange, test.getEnergyRange());
        select(cbCardioSync, test.getSyncWave());
        select(cbCardioTimer, test.getTimer());
        select(cbCardioWaveBank, test.getWaveBank());
        // The wave list depends on the bank, and select() does not fire the bank list's activated
        // handler, so the list is refilled here.
        cbCardioWave->clear();
        for (const std::string &wave : TDefInstr::cardioWaveNames(test.getWaveBank()))
            cbCardioWave->addItem(qs(wave));
        select(cbCardioWave, test.getWaveIndex());
        select(cbCardioScale, test.getScaleIndex());
        break;
    case TDefInstr::PacerPulse:
        txtPulseCurrent->setText(number(test.getAmplitude()));
        select(cbPulseCurrentTol, test.getAmplitudeTolerance());
        txtPulseRate->setText(number(test.getRate()));
        select(cbPulseRateTol, test.getRateTolerance());
        select(cbPulseMethod, test.getPulseMethod());
        break;
    case TDefInstr::PacerLoad:
        spinPacerLoad->setValue(test.getPacerLoad());
        break;
    case TDefInstr::PacerRefractory:
        select(cbRefrWaveBank, test.getWaveBank());
        // Same refill for the pacer banks, done before the stored wave is selected.
        fillPacerWaves(cbRefrWave, test.getWaveBank(), true);
        select(cbRefrWave, test.getWaveIndex());
        select(cbRefrScale, test.getScaleIndex());
        txtRefrLower->setText(number(test.getRefractoryLower()));
        txtRefrUpper->setText(number(test.getRefractoryUpper()));
        break;
    case TDefInstr::PacerNoise:
        select(cbNoise, test.getNoiseFrequency());
        break;
    case TDefInstr::PacerSensitivity:
        select(cbSensWaveBank, test.getWaveBank());
        fillPacerWaves(cbSensWave, test.getWaveBank(), false);
        select(cbSensWave, test.getWaveIndex());
        // Shown with two decimals, the same format the exit handler writes.
        txtSensLimit->setText(qs(kv::formatFloat("0.00", test.getSensitivity())));
        break;
    case TDefInstr::Aed:
        select(cbAEDType, test.getAedType());
        select(cbAEDWave, test.getWaveIndex());
        select(cbAEDShock, test.getAedShock());
        // The AED fields cannot be edited: the hidden lists only turn the stored indexes into
        // names for the read-only edits.
        txtAEDType->setText(cbAEDType->currentText());
        txtAEDWave->setText(cbAEDWave->currentText());
        txtAEDShock->setText(cbAEDShock->currentText());
        select(cbAEDScale, test.getScaleIndex());
        break;
    default:
        break;
    }
}

void TDefiraTableEditor::editMode()
{
    const int index = currentTest();
    // Edit mode needs a test behind the row, a row from test 8 on, and a type other than NoType.
    if (index < 0 || sgTestTable->Row() < FirstEditableTest
        || tests_[std::size_t(index)].getTestType() == TDefInstr::NoType)
        return;
    editing_ = true;
    // Every edit control is enabled first and then narrowed: the scale lists stay off while the
    // wave is None, and the range lists stay off unless the energy is under 30 J.
    for (QWidget *control : editControls_)
        control->setEnabled(true);
    cbEnergyScale->setEnabled(cbEnergyWave->currentIndex() != 0);
    cbChargeScale->setEnabled(cbChargeWave->currentIndex() != 0);
    enableRange(txtEnergyEnergy, cbEnergyRange);
    enableRange(txtCardioEnergy, cbCardioRange);
    // The grid is disabled so the row cannot change while an edit is open.
    sgTestTable->setEnabled(false);
    btnOK->setEnabled(false);
    tbEdit->setEnabled(false);
    tbPrint->setEnabled(false);
    sgTestTable->altRowColor = EditRowColor;
    sgTestTable->viewport()->update();
}

void TDefiraTableEditor::viewMode()
{
    editing_ = false;
    for (QWidget *control : editControls_)
        control->setEnabled(false);
    sgTestTable->setEnabled(true);
    btnOK->setEnabled(true);
    tbEdit->setEnabled(sgTestTable->Row() >= FirstEditableTest && currentTest() >= 0);
    tbPrint->setEnabled(true);
    sgTestTable->altRowColor = ViewRowColor;
    sgTestTable->viewport()->update();
}

void TDefiraTableEditor::enableRange(QLineEdit *energy, QComboBox *range)
{
    // A text that is no number counts as 30: the range stays locked.
    range->setEnabled(numberOr(text(energy), 30) < 30);
}

void TDefiraTableEditor::autoRange(QLineEdit *energy, QComboBox *range)
{
    // The energy decides the range. Under 30 J picks Low, which may still be changed by hand; 30 J
    // or more forces High. Example: "250" selects High and locks the list, while "12.9" reads as
    // 12 and selects Low. Outside edit mode the list stays disabled.
    const int joules = numberOr(normalised(text(energy)), 30);
    range->setCurrentIndex(joules < 30 ? 0 : 1);
    range->setEnabled(editing_ && joules < 30);
}

// --- handlers ------------------------------------------------------------------------------------

void TDefiraTableEditor::sgTestTableDblClick()
{
    // Double clicks on tests 1 to 7 do nothing, and editMode checks the row again.
    if (sgTestTable->Row() >= FirstEditableTest)
        editMode();
}

void TDefiraTableEditor::tbEditClick()
{
    if (!editing_)
        editMode();
}

void TDefiraTableEditor::btnCancelClick()
{
    // showTest reloads the page from the unchanged record, which throws away the typed values.
    editing_ = false;
    showTest();
    viewMode();
}

void TDefiraTableEditor::btnOKClick()
{
    // accept only closes the dialog. The tests go back to the caller and the table is written when
    // the object is destroyed.
    accept();
}

void TDefiraTableEditor::cbEnergyWaveChange()
{
    // The scale list is enabled only while editing with a real wave chosen.
    cbEnergyScale->setEnabled(editing_ && cbEnergyWave->currentIndex() != 0);
}

void TDefiraTableEditor::cbChargeWaveChange()
{
    cbChargeScale->setEnabled(editing_ && cbChargeWave->currentIndex() != 0);
}

void TDefiraTableEditor::cbCardioWaveBankChange()
{
    // A new bank brings a new wave list, and its first wave is selected so the list always has a
    // selection.
    cbCardioWave->clear();
    for (const std::string &wave : TDefInstr::cardioWaveNames(cbCardioWaveBank->currentIndex()))
        cbCardioWave->addItem(qs(wave));
    cbCardioWave->setCurrentIndex(0);
}

void TDefiraTableEditor::cbRefrWaveBankChange()
{
    fillPacerWaves(cbRefrWave, cbRefrWaveBank->currentIndex(), true);
    cbRefrWave->setCurrentIndex(0);
}

void TDefiraTableEditor::cbSensWaveBankChange()
{
    fillPacerWaves(cbSensWave, cbSensWaveBank->currentIndex(), false);
    cbSensWave->setCurrentIndex(0);
}

std::string TDefiraTableEditor::normalised(const std::string &number)
{
    // Cuts everything from the first '.', then drops leading zeros but keeps the last character.
    // Examples: " 007.5 " gives "7", "000" gives "0", and ".5" gives "".
    std::string t = trimText(number);
    t = t.substr(0, t.find('.'));
    std::size_t zeros = 0;
    while (zeros + 1 < t.size() && t[zeros] == '0')
        ++zeros;
    return t.substr(zeros);
}

bool TDefiraTableEditor::checkIntRange(QLineEdit *edit, int low, int high)
{
    // The tool tip names the field in the warning. Text that is not an integer and an integer out
    // of range each give one warning and a false result.
    const std::string hint = edit->toolTip().toStdString();
    int value = 0;
    std::string message;
    if (!integerOf(text(edit), value))
        message = hint + " must be a valid integer.";
    else if (value < low || value > high)
        message = hint + " must be between " + std::to_string(low) + " and " + std::to_string(high);
    if (message.empty())
        return true;
    kv::messageBox(message, InvalidCaption, kv::MB_OK | kv::MB_ICONWARNING);
    return false;
}

bool TDefiraTableEditor::checkRealRange(QLineEdit *edit, double low, double high)
{
    const std::string hint = edit->toolTip().toStdString();
    double value = 0;
    std::string message;
    if (!realOf(text(edit), value))
        message = hint + " must be a valid number.";
    else if (value < low || value > high)
        message = hint + " must be between " + kv::formatFloat("0.00", low) + " and " + kv::formatFloat("0.00", high);
    if (message.empty())
        return true;
    kv::messageBox(message, InvalidCaption, kv::MB_OK | kv::MB_ICONWARNING);
    return false;
}

bool TDefiraTableEditor::checkLowerUpper(QLineEdit *lower, QLineEdit *upper)
{
    // Text that is not a number counts as 0, and equal limits fail because lower must be strictly
    // less than upper. Example: 200 and 200 give the warning.
    if (numberOr(text(lower), 0) < numberOr(text(upper), 0))
        return true;
    kv::messageBox("The value in " + lower->toolTip().toStdString() + " must be less than the value in "
                       + upper->toolTip().toStdString(),
                   InvalidCaption, kv::MB_OK | kv::MB_ICONWARNING);
    return false;
}

void TDefiraTableEditor::txtEnergyExit(QLineEdit *edit)
{
    // A rejected entry stays as typed after the warning, and checkPage rejects it again on Apply.
    if (!editing_ || !checkIntRange(edit, 1, 360))
        return;
    edit->setText(qs(normalised(text(edit))));
    // Charge Time has no range list, so for it only the text is rewritten.
    if (edit == txtEnergyEnergy)
        autoRange(edit, cbEnergyRange);
    else if (edit == txtCardioEnergy)
        autoRange(edit, cbCardioRange);
}

void TDefiraTableEditor::txtEnergyEnergyKeyUp()
{
    // Runs on every keystroke. Empty, zero or partial text such as "-" leaves the range alone.
    // Example: typing 2, 25, then 250 keeps Low, Low, then switches to High.
    if (numberOr(normalised(text(txtEnergyEnergy)), 0) != 0)
        autoRange(txtEnergyEnergy, cbEnergyRange);
}

void TDefiraTableEditor::txtCardioEnergyKeyUp()
{
    if (numberOr(normalised(text(txtCardioEnergy)), 0) != 0)
        autoRange(txtCardioEnergy, cbCardioRange);
}

void TDefiraTableEditor::txtPulseCurrentExit()
{
    // Current must be 4 to 250 mA; a valid entry is rewritten without leading zeros or a fraction.
    if (editing_ && checkIntRange(txtPulseCurrent, 4, 250))
        txtPulseCurrent->setText(qs(normalised(text(txtPulseCurrent))));
}

void TDefiraTableEditor::txtPulseRateExit()
{
    // Rate must be 30 to 220 PPM, rewritten the same way.
    if (editing_ && checkIntRange(txtPulseRate, 30, 220))
        txtPulseRate->setText(qs(normalised(text(txtPulseRate))));
}

void TDefiraTableEditor::txtRefrLimitExit(QLineEdit *edit)
{
    if (!editing_ || !checkIntRange(edit, 1, 999))
        return;
    // The order warning does not stop the rewrite, but checkPage blocks Apply while the order is
    // wrong.
    checkLowerUpper(txtRefrLower, txtRefrUpper);
    edit->setText(qs(normalised(text(edit))));
}

void TDefiraTableEditor::txtSensLimitExit()
{
    if (!editing_)
        return;
    // The warning does not stop the rewrite. Any number is shown with two decimals, even out of
    // range, and text that is not a number becomes "2.00". Example: "1.5" becomes "1.50", and
    // "abc" warns and becomes "2.00".
    checkRealRange(txtSensLimit, 0.02, 3.00);
    double value = 0;
    txtSensLimit->setText(realOf(text(txtSensLimit), value) ? qs(kv::formatFloat("0.00", value)) : "2.00");
}

bool TDefiraTableEditor::checkPage()
{
    // Checks follow the page being shown, and && stops at the first failure, so only one warning
    // appears. Pages without typed numbers always pass.
    switch (pgInstrPanel->currentIndex()) {
    case TDefInstr::Energy:
        return checkIntRange(txtEnergyEnergy, 1, 360);
    case TDefInstr::ChargeTime:
        return checkIntRange(txtChargeEnergy, 1, 360);
    case TDefInstr::Cardioversion:
        return checkIntRange(txtCardioEnergy, 1, 360);
    case TDefInstr::PacerPulse:
        return checkIntRange(txtPulseCurrent, 4, 250) && checkIntRange(txtPulseRate, 30, 220);
    case TDefInstr::PacerRefractory:
        return checkIntRange(txtRefrLower, 1, 999) && checkIntRange(txtRefrUpper, 1, 999)
               && checkLowerUpper(txtRefrLower, txtRefrUpper);
    case TDefInstr::PacerSensitivity:
        return checkRealRange(txtSensLimit, 0.02, 3.00);
    default:
        return true;
    }
}

void TDefiraTableEditor::btnApplyClick()
{
    const int index = currentTest();
    if (!editing_ || index < 0 || !checkPage())
        return;
    // The record changes in place, and the grid is then refilled to show its new task, wave and
    // scale.
    applyRecord(tests_[std::size_t(index)]);
    fillGrid();
    editing_ = false;
    showTest();
    viewMode();
}

void TDefiraTableEditor::applyRecord(TDefInstr &test)
{
    // Every setter stores nothing for a list without a selection (-1): the letter stays as stored.
    const auto joules = [](QLineEdit *edit) { return numberOr(normalised(text(edit)), 0); };
    switch (test.getTestType()) {
    case TDefInstr::Prompt:
        // Upper case, as the prompt edit already shows while typing.
        test.setTask(txtPromptTask->text().toUpper().toLatin1().toStdString());
        break;
    case TDefInstr::Energy:
        test.setTriggerMode(cbEnergyTrigger->currentIndex());
        test.setTimer(cbEnergyTimer->currentIndex());
        if (cbEnergyRange->currentIndex() >= 0)
            test.setEnergyRange(cbEnergyRange->currentIndex());
        test.setWaveIndex(cbEnergyWave->currentIndex());
        // With wave None, the stored scale digit is left unchanged.
        if (cbEnergyWave->currentIndex() != 0)
            test.setScaleIndex(cbEnergyScale->currentIndex());
        test.setEnergyCommand(joules(txtEnergyEnergy), tolerancePercent(cbEnergyTol, test.getEnergyTolerancePercent()));
        break;
    case TDefInstr::ChargeTime:
        test.setTriggerMode(cbChargeTrigger->currentIndex());
        test.setTimer(cbChargeTimer->currentIndex());
        test.setWaveIndex(cbChargeWave->currentIndex());
        if (cbChargeWave->currentIndex() != 0)
            test.setScaleIndex(cbChargeScale->currentIndex());
        // The maximum charge time comes from the spin box, which only holds 1 to 99 seconds.
        test.setChargeCommand(joules(txtChargeEnergy), tolerancePercent(cbChargeTol, test.getEnergyTolerancePercent()),
                              spinChargeTime->value());
        break;
    case TDefInstr::Cardioversion:
        if (cbCardioSync->currentIndex() >= 0)
            test.setSyncWave(cbCardioSync->currentIndex());
        test.setTimer(cbCardioTimer->currentIndex());
        if (cbCardioRange->currentIndex() >= 0)
            test.setEnergyRange(cbCardioRange->currentIndex());
        test.setWaveBank(cbCardioWaveBank->currentIndex());
        test.setWaveIndex(cbCardioWave->currentIndex());
        test.setScaleIndex(cbCardioScale->currentIndex());
        test.setCardioCommand(joules(txtCardioEnergy), tolerancePercent(cbCardioTol, test.getEnergyTolerancePercent()));
        break;
    case TDefInstr::PacerPulse:
        test.setPulseMethod(cbPulseMethod->currentIndex());
        test.setPulseCommand(joules(txtPulseCurrent),
                             tolerancePercent(cbPulseCurrentTol, test.getAmplitudeTolerancePercent()),
                             joules(txtPulseRate),
                             cbPulseRateTol->currentIndex() >= 0 ? cbPulseRateTol->currentIndex() + 1
                                                                 : test.getRateTolerance() + 1);
        break;
    case TDefInstr::PacerLoad:
        // The spin box steps in 50 ohm units, which the setter turns into the load letter and
        // command text.
        test.setPacerLoad(spinPacerLoad->value());
        break;
    case TDefInstr::PacerRefractory:
        test.setWaveBank(cbRefrWaveBank->currentIndex());
        test.setWaveIndex(cbRefrWave->currentIndex());
        test.setScaleIndex(cbRefrScale->currentIndex());
        test.setRefractoryCommand(joules(txtRefrLower), joules(txtRefrUpper));
        break;
    case TDefInstr::PacerNoise:
        test.setNoiseFrequency(cbNoise->currentIndex());
        // The command text is written after the frequency letter is stored.
        test.setNoiseCommand();
        break;
    case TDefInstr::PacerSensitivity: {
        test.setWaveBank(cbSensWaveBank->currentIndex());
        test.setWaveIndex(cbSensWave->currentIndex());
        // checkPage has already required a number here, so 2.0 is only the starting value.
        double limit = 2.0;
        realOf(text(txtSensLimit), limit);
        test.setSensitivityCommand(limit);
        break;
    }
    case TDefInstr::Aed:
        // Only the scale can change on an AED test; its type, wave and shock stay as the table
        // holds them.
        test.setScaleIndex(cbAEDScale->currentIndex());
        break;
    default:
        break;
    }
}

void TDefiraTableEditor::tbPrintClick()
{
    GridListing listing;
    fillListing(listing);
    printGridListingWithDialog(this, listing);
}

void TDefiraTableEditor::tbHelpClick()
{
    kv::htmlHelp(kv::programPath("DefiraEditorHelp.chm"), "TestTableEditor.html");
}

// --- pages ---------------------------------------------------------------------------------------

namespace {

// Rows of caption, control and unit.
class PageGrid {
public:
    explicit PageGrid(QWidget *page)
        : grid_(new QGridLayout(page))
        , page_(page)
    {
        // Column 3 takes all the spare width, so captions, controls and units keep their natural
        // widths on the left.
        grid_->setColumnStretch(3, 1);
    }
    void row(const char *caption, QWidget *control, const char *unit = nullptr)
    {
        if (caption)
            grid_->addWidget(label(caption, page_), row_, 0);
        grid_->addWidget(control, row_, 1);
        if (unit)
            grid_->addWidget(label(unit, page_), row_, 2);
        ++row_;
    }
    // A stretching row under the last one keeps the rows at the top of the page.
    void end() { grid_->setRowStretch(row_, 1); }

private:
    QGridLayout *grid_;
    QWidget *page_;
    int row_ = 0;
};

QWidget *namedPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

} // namespace

QWidget *TDefiraTableEditor::buildPromptPage()
{
    QWidget *page = namedPage("pgPrompt");
    PageGrid rows(page);
    txtPromptTask = makeEdit("txtPromptTask", nullptr);
    // At most 41 characters, the text bytes of a record. The width fits about half that many wide
    // letters.
    txtPromptTask->setMaxLength(int(TDefInstr::TextSize));
    txtPromptTask->setMinimumWidth(txtPromptTask->fontMetrics().horizontalAdvance(QString(41, 'W')) / 2 + 20);
    // Upper-cases while typing and puts the cursor back. setText does not send textEdited, so this
    // handler does not call itself.
    connect(txtPromptTask, &QLineEdit::textEdited, txtPromptTask, [this](const QString &typed) {
        const int at = txtPromptTask->cursorPosition();
        txtPromptTask->setText(typed.toUpper());
        txtPromptTask->setCursorPosition(at);
    });
    rows.row("Prompt:", txtPromptTask);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildEnergyPage()
{
    QWidget *page = namedPage("pgEnergy");
    PageGrid rows(page);
    txtEnergyEnergy = makeEdit("txtEnergyEnergy", "Target Energy");
    cbEnergyTol = makeList("cbEnergyTol", toleranceEntries());
    cbEnergyRange = makeList("cbEnergyRange", {"Low", "High"});
    cbEnergyWave = makeList("cbEnergyWave", waveEntries(true));
    cbEnergyScale = makeList("cbEnergyScale", {"x1", "x2", "x0.5"});
    cbEnergyTrigger = makeList("cbEnergyTrigger", TDefInstr::triggerNames());
    cbEnergyTimer = makeList("cbEnergyTimer", TDefInstr::timerNames());
    rows.row("Target Energy:", txtEnergyEnergy, "J (1-360)");
    rows.row("Tolerance:", cbEnergyTol);
    rows.row("Energy Range:", cbEnergyRange);
    rows.row("ECG Wave:", cbEnergyWave);
    rows.row("Wave Scale:", cbEnergyScale);
    rows.row("Trigger:", cbEnergyTrigger);
    rows.row("Timer:", cbEnergyTimer);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildChargePage()
{
    QWidget *page = namedPage("pgCharge");
    PageGrid rows(page);
    txtChargeEnergy = makeEdit("txtChargeEnergy", "Target Energy");
    cbChargeTol = makeList("cbChargeTol", toleranceEntries());
    // Whole seconds from 1 to 99.
    spinChargeTime = makeSpin("spinChargeTime", 1, 99, 1);
    cbChargeWave = makeList("cbChargeWave", waveEntries(true));
    cbChargeScale = makeList("cbChargeScale", {"x1", "x2", "x0.5"});
    cbChargeTrigger = makeList("cbChargeTrigger", TDefInstr::triggerNames());
    cbChargeTimer = makeList("cbChargeTimer", TDefInstr::timerNames());
    rows.row("Target Energy:", txtChargeEnergy, "J (1-360)");
    rows.row("Tolerance:", cbChargeTol);
    rows.row("Maximum Charge Time:", spinChargeTime, "sec");
    rows.row("ECG Wave:", cbChargeWave);
    rows.row("Wave Scale:", cbChargeScale);
    rows.row("Trigger:", cbChargeTrigger);
    rows.row("Timer:", cbChargeTimer);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildCardioPage()
{
    QWidget *page = namedPage("pgCardio");
    PageGrid rows(page);
    txtCardioEnergy = makeEdit("txtCardioEnergy", "Target Energy");
    cbCardioTol = makeList("cbCardioTol", toleranceEntries());
    cbCardioRange = makeList("cbCardioRange", {"Low", "High"});
    cbCardioSync = makeList("cbCardioSync", {"ECG Q Wave", "ECG R Wave"});
    cbCardioWaveBank = makeList("cbCardioWaveBank", TDefInstr::cardioBankNames());
    cbCardioWave = makeList("cbCardioWave", TDefInstr::cardioWaveNames(0));
    cbCardioScale = makeList("cbCardioScale", {"x1", "x2", "x0.5"});
    cbCardioTimer = makeList("cbCardioTimer", TDefInstr::timerNames());
    rows.row("Target Energy:", txtCardioEnergy, "J (1-360)");
    rows.row("Tolerance:", cbCardioTol);
    rows.row("Energy Range:", cbCardioRange);
    rows.row("Sync On:", cbCardioSync);
    rows.row("Wave Bank:", cbCardioWaveBank);
    rows.row("ECG Wave:", cbCardioWave);
    rows.row("Wave Scale:", cbCardioScale);
    rows.row("Timer:", cbCardioTimer);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildPulsePage()
{
    QWidget *page = namedPage("pgPulse");
    PageGrid rows(page);
    txtPulseCurrent = makeEdit("txtPulseCurrent", "Target Current");
    cbPulseCurrentTol = makeList("cbPulseCurrentTol", toleranceEntries());
    txtPulseRate = makeEdit("txtPulseRate", "Target Pulse Rate");
    std::vector<std::string> ppm;
    // 1 to 9 PPM, so list index n stands for n + 1 PPM.
    for (int n = 1; n <= 9; ++n)
        ppm.push_back(std::to_string(n) + " PPM");
    cbPulseRateTol = makeList("cbPulseRateTol", ppm);
    cbPulseMethod = makeList("cbPulseMethod", TDefInstr::methodNames());
    rows.row("Target Current:", txtPulseCurrent, "mA (4-250)");
    rows.row("Current Tolerance:", cbPulseCurrentTol);
    rows.row("Target Pulse Rate:", txtPulseRate, "PPM (30-220)");
    rows.row("Rate Tolerance:", cbPulseRateTol);
    rows.row("Measurement Method:", cbPulseMethod);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildLoadPage()
{
    QWidget *page = namedPage("pgLoad");
    PageGrid rows(page);
    // Steps of 50 from 50 to 1500, matching load letters that are each worth 50 ohms.
    spinPacerLoad = makeSpin("spinPacerLoad", 50, 1500, 50);
    rows.row("Pacer Load:", spinPacerLoad, "ohms");
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildRefrPage()
{
    QWidget *page = namedPage("pgRefr");
    PageGrid rows(page);
    cbRefrWaveBank = makeList("cbRefrWaveBank", TDefInstr::triggerBankNames());
    cbRefrWave = makeList("cbRefrWave", {});
    // Bank 0's waves fill the list until showRecord or a bank choice refills it.
    fillPacerWaves(cbRefrWave, 0, true);
    cbRefrScale = makeList("cbRefrScale", {"x1", "x2", "x0.5"});
    txtRefrLower = makeEdit("txtRefrLower", "Lower Limit");
    txtRefrUpper = makeEdit("txtRefrUpper", "Upper Limit");
    rows.row("Trigger Wave Bank:", cbRefrWaveBank);
    rows.row("Trigger Wave:", cbRefrWave);
    rows.row("Wave Scale:", cbRefrScale);
    rows.row("Lower Limit:", txtRefrLower, "msec (1-999)");
    rows.row("Upper Limit:", txtRefrUpper, "msec (1-999)");
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildNoisePage()
{
    QWidget *page = namedPage("pgNoise");
    PageGrid rows(page);
    // Index 0 is 50 Hz and index 1 is 60 Hz, the order getNoiseFrequency uses.
    cbNoise = makeList("cbNoise", {"50 Hz", "60 Hz"});
    rows.row("Line Frequency:", cbNoise);
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildSensPage()
{
    QWidget *page = namedPage("pgSens");
    PageGrid rows(page);
    cbSensWaveBank = makeList("cbSensWaveBank", TDefInstr::triggerBankNames());
    cbSensWave = makeList("cbSensWave", {});
    fillPacerWaves(cbSensWave, 0, false);
    txtSensLimit = makeEdit("txtSensLimit", "Sensitivity Limit");
    rows.row("Trigger Wave Bank:", cbSensWaveBank);
    rows.row("Trigger Wave:", cbSensWave);
    rows.row("Sensitivity Limit:", txtSensLimit, "mV (0.02-3.00)");
    rows.end();
    return page;
}

QWidget *TDefiraTableEditor::buildAedPage()
{
    QWidget *page = namedPage("pgAED");
    PageGrid rows(page);
    // Made with edit off and hidden: these lists are never enabled and only map stored indexes to
    // names.
    cbAEDType = makeList("cbAEDType", {"Check AED output energy", "Test AED waveform analysis"}, false);
    cbAEDWave = makeList("cbAEDWave", waveEntries(false), false);
    cbAEDShock = makeList("cbAEDShock", TDefInstr::aedShockNames(), false);
    for (QComboBox *hidden : {cbAEDType, cbAEDWave, cbAEDShock})
        hidden->hide();
    txtAEDType = makeEdit("txtAEDType", nullptr, false);
    txtAEDWave = makeEdit("txtAEDWave", nullptr, false);
    txtAEDShock = makeEdit("txtAEDShock", nullptr, false);
    for (QLineEdit *display : {txtAEDType, txtAEDWave, txtAEDShock}) {
        display->setReadOnly(true);
        // Wide enough to show the sample text in full, plus a margin.
        display->setMinimumWidth(display->fontMetrics().horizontalAdvance(
                                     "Ventricular Tachycardia, 140 BPM (VTACH1)") + 16);
    }
    cbAEDScale = makeList("cbAEDScale", {"x1", "x2", "x0.5"});
    rows.row("AED Test:", txtAEDType);
    rows.row("ECG Wave:", txtAEDWave);
    rows.row("Shock Advised:", txtAEDShock);
    rows.row("Wave Scale:", cbAEDScale);
    rows.end();
    return page;
}
