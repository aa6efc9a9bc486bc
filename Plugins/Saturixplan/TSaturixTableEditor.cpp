/*
 * A dialog over the table of Saturix tests: the grid lists them, and the current test's settings
 * are shown on a page picked by its test type, with the test's task text below. Tests come either
 * from the table file or from a caller's vector, and grid rows reach them through the grid's
 * display list. Clicking or moving to a row shows that test. Edit enables the page controls, Apply
 * writes the combo box indexes and the task back into the test, and Cancel reloads it. When "Use
 * Default Task" is checked, the task text is rebuilt from the page's choices. On destruction, a
 * valid table is copied back to the caller, written to the file, and the window settings are
 * saved.
 */
#include "Plugins/Saturixplan/TSaturixTableEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Saturixplan/SaturixPrintouts.h"
#include "Plugins/Saturixplan/SaturixTaskText.h"
#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Perfuvaplan/TesterFormPlacement.h"
#include "Plugins/Saturixplan/SaturixFormLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the dialog's object name and as the ini section for its placement.
const char *const FormName = "SaturixTableEditor";
// Alternate row colours of the grid: the first is used while viewing, the second while editing, as
// a cue to which mode is on.
const QColor ViewColor(0xE8, 0xF1, 0xF9);
const QColor EditColor(0xEE, 0xEE, 0xEE);
// Room for the task behind the codes, by test type.
constexpr int TaskLengths[] = {35, 36, 36, 36, 35, 41, 41};

// Items in the same order as the value list, so a box index is the test's stored code. For
// example, values {90, 95} give "90%" and "95%", and index 1 stands for 95.
QStringList percentItems(const std::vector<int> &values)
{
    QStringList items;
    for (const int value : values)
        items << QString("%1%").arg(value);
    return items;
}

// Same index-is-code rule as percentItems, with a " BPM" suffix on each rate.
QStringList rateItems()
{
    QStringList items;
    for (const int rate : Tsatinstr::rateValues())
        items << QString("%1 BPM").arg(rate);
    return items;
}

QStringList nameItems(const std::vector<std::string> &names)
{
    QStringList items;
    for (const std::string &name : names)
        items << QString::fromStdString(name);
    return items;
}

// A box's item for a code index; an index outside the list leaves the box without a selection.
void choose(QComboBox *box, int index)
{
    // A code beyond the list, such as 7 in a five-item box, clears the selection, so chosen() is
    // false and the write-back keeps the stored code.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

bool chosen(const QComboBox *box)
{
    return box->currentIndex() >= 0;
}

// The shown item text in ANSI bytes, as the task builders take it; for example, "95%" for an SpO2
// level.
std::string itemText(const QComboBox *box)
{
    return kv::toAnsi(box->currentText());
}

} // namespace

// Editor over the table file. Order matters: the file must be read before finishConstruction fills
// the grid. Settings are loaded last so that the stored placement and column widths override the
// built defaults.
TSaturixTableEditor::TSaturixTableEditor(QWidget *owner)
    : QDialog(owner)
{
    buildForm();
    readTestTable();
    finishConstruction();
    setViewMode();
    loadSettings();
    // Set after the grid settings are loaded, so the grid starts with no sort column.
    sgTestTable->sortCol = -1;
}

// Editor over a caller's tests. row is a 1-based grid row (row 0 holds the headings) that is
// opened straight into edit mode. A row below 1, or no tests, opens in view mode instead.
TSaturixTableEditor::TSaturixTableEditor(QWidget *owner, std::vector<Tsatinstr> *tests, const int &row)
    : QDialog(owner)
    , callerTests(tests)
{
    buildForm();
    if (callerTests) {
        this->tests = *callerTests;
        // Only a full table counts as valid. Otherwise the destructor neither copies the tests
        // back to the caller nor writes the file.
        tableValid_ = this->tests.size() == std::size_t(SaturixTestCount);
    }
    finishConstruction();
    if (row < 1 || this->tests.empty()) {
        setViewMode();
    } else {
        sgTestTable->setRow(row);
        setEditMode();
        // Scrolls so the row being edited is the top visible row.
        sgTestTable->setTopRow(sgTestTable->Row());
    }
    loadSettings();
    sgTestTable->sortCol = -1;
}

// Runs however the dialog ends, whether by OK, Esc in view mode or the close box. A valid table
// therefore always reaches the caller and the file, including Applied edits; an edit that was
// never Applied is not in tests.
TSaturixTableEditor::~TSaturixTableEditor()
{
    if (callerTests && tableValid_)
        *callerTests = tests;
    saveSettings();
    if (tableValid_)
        writeTestTable();
}

// Builds the one-to-one display list, fills the grid, then selects the current row and shows its
// test through the same path as a click, so the page and task match the row before any mode is
// set.
void TSaturixTableEditor::finishConstruction()
{
    fillDisplayList();
    fillGrid();
    sgTestTable->setSelLstSize();
    sgTestTable->selectRow(sgTestTable->Row());
    sgTestTableClick();
}

// --- the form ------------------------------------------------------------------------------------

QWidget *TSaturixTableEditor::buildPage(const char *name, const char *heading)
{
    // Each page is a grid layout with a bold heading across four columns in row 0, so page
    // controls start at row 1. The tab bar is hidden, so pages change only through
    // setCurrentWidget.
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QGridLayout(page);
    auto *title = new QLabel(heading, page);
    title->setObjectName(QString(name) + "Heading");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title, 0, 0, 1, 4);
    pgInstrPanel->addTab(page, heading);
    return page;
}

void TSaturixTableEditor::buildForm()
{
    setObjectName(FormName);
    setWindowTitle("Saturix Test Table Editor");
    setFont(QFont("Tahoma", 8));
    setMinimumWidth(630);
    // Both paths are resolved against the program's directory.
    filePath = kv::programPath("Data\\sin.dat");
    iniPath = kv::programPath("saturixplan.ini");

    tbInstr = new QToolBar(this);
    tbInstr->setObjectName("tbInstr");
    tbInstr->setIconSize(QSize(32, 32));
    // Adds a 32-pixel auto-raise button with a standard style icon to the toolbar.
    auto tool = [this](const char *name, const char *hint, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(tbInstr);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        tbInstr->addWidget(button);
        return button;
    };
    tbEdit = tool("tbEdit", "Edit Test", QStyle::SP_FileDialogDetailedView);
    tbPrint = tool("tbPrint", "Print Test Table", QStyle::SP_FileIcon);
    tbInstr->addSeparator();
    tbHelp = tool("tbHelp", "Help", QStyle::SP_DialogHelpButton);

    // Single selection, three columns, and headings in row 0; data rows start at 1, as testAt
    // expects.
    sgTestTable = new TkvStringGrid(this);
    sgTestTable->setObjectName("sgTestTable");
    sgTestTable->multiSelect = false;
    sgTestTable->setColCount(3);
    const char *headers[] = {"Test No.", "Test Type", "Task"};
    const int widths[] = {36, 115, 447};
    for (int c = 0; c < 3; ++c) {
        sgTestTable->setCells(c, 0, headers[c]);
        sgTestTable->setColWidths(c, widths[c]);
    }

    pgInstrPanel = new QTabWidget(this);
    pgInstrPanel->setObjectName("pgInstrPanel");
    pgInstrPanel->tabBar()->hide();
    pgInstrPanel->setDocumentMode(true);

    // label, box and radio register every page control in pageControls_, so setEditControls can
    // enable or disable them together. Page headings are not registered and stay enabled.
    auto label = [this](QWidget *page, const char *text) {
        auto *l = new QLabel(text, page);
        pageControls_.push_back(l);
        return l;
    };
    auto box = [this](QWidget *page, const char *name, const QStringList &items) {
        auto *b = new QComboBox(page);
        b->setObjectName(name);
        b->addItems(items);
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        pageControls_.push_back(b);
        return b;
    };
    auto radio = [this](QWidget *page, const char *name, const char *text) {
        auto *r = new QRadioButton(text, page);
        r->setObjectName(name);
        pageControls_.push_back(r);
        return r;
    };
    // Safe cast, because buildPage gives every page a QGridLayout.
    auto grid = [](QWidget *page) { return static_cast<QGridLayout *>(page->layout()); };

    pgSim = buildPage("pgSim", "Simulation Test");
    cbSimSpo2 = box(pgSim, "cbSimSpo2", percentItems(Tsatinstr::spo2Values()));
    // Tolerance index 0 means None and 1 to 3 mean ±1 to ±3. The tolerance is not a field of the
    // test: it is passed to simulationTask and read back from the task text by
    // readSimulationTolerances.
    cbSimSpo2Tol = box(pgSim, "cbSimSpo2Tol", {"None", QString::fromUtf8("±1%"), QString::fromUtf8("±2%"), QString::fromUtf8("±3%")});
    cbSimRate = box(pgSim, "cbSimRate", rateItems());
    cbSimRateTol = box(pgSim, "cbSimRateTol",
                       {"None", QString::fromUtf8("±1 BPM"), QString::fromUtf8("±2 BPM"), QString::fromUtf8("±3 BPM")});
    cbSimPulse = box(pgSim, "cbSimPulse", percentItems(Tsatinstr::pulseValues()));
    cbSimMotion = box(pgSim, "cbSimMotion", nameItems(Tsatinstr::motionNames()));
    grid(pgSim)->addWidget(label(pgSim, "SpO2:"), 1, 0);
    grid(pgSim)->addWidget(cbSimSpo2, 1, 1);
    grid(pgSim)->addWidget(label(pgSim, "Tolerance:"), 1, 2);
    grid(pgSim)->addWidget(cbSimSpo2Tol, 1, 3);
    grid(pgSim)->addWidget(label(pgSim, "Heart Rate:"), 2, 0);
    grid(pgSim)->addWidget(cbSimRate, 2, 1);
    grid(pgSim)->addWidget(label(pgSim, "Tolerance:"), 2, 2);
    grid(pgSim)->addWidget(cbSimRateTol, 2, 3);
    grid(pgSim)->addWidget(label(pgSim, "Pulse Amp:"), 3, 0);
    grid(pgSim)->addWidget(cbSimPulse, 3, 1);
    grid(pgSim)->addWidget(label(pgSim, "Artifact:"), 3, 2);
    grid(pgSim)->addWidget(cbSimMotion, 3, 3);

    // Each page's Adult/Neonate pair gets its own QButtonGroup, so the four pairs are exclusive
    // independently of each other. The patient choice sits in row 1 and the level in row 2.
    auto alarmPage = [&](const char *name, const char *heading, QRadioButton *&adult, const char *adultName,
                         QRadioButton *&neonate, const char *neonateName) {
        QWidget *page = buildPage(name, heading);
        adult = radio(page, adultName, "Adult");
        neonate = radio(page, neonateName, "Neonate");
        auto *patients = new QButtonGroup(page);
        patients->addButton(adult);
        patients->addButton(neonate);
        grid(page)->addWidget(label(page, "Normal Patient Condition:"), 1, 0);
        grid(page)->addWidget(adult, 1, 1);
        grid(page)->addWidget(neonate, 1, 2);
        return page;
    };
    pgSpo2 = alarmPage("pgSpo2", "SpO2 Alarm Test", radSpo2Adult, "radSpo2Adult", radSpo2Neonate, "radSpo2Neonate");
    cbSpo2 = box(pgSpo2, "cbSpo2", percentItems(Tsatinstr::spo2Values()));
    grid(pgSpo2)->addWidget(label(pgSpo2, "SpO2 Alarm Level:"), 2, 0);
    grid(pgSpo2)->addWidget(cbSpo2, 2, 1);
    pgRate = alarmPage("pgRate", "Heart Rate Alarm Test", radRateAdult, "radRateAdult", radRateNeonate, "radRateNeonate");
    cbRate = box(pgRate, "cbRate", rateItems());
    grid(pgRate)->addWidget(label(pgRate, "Rate Alarm Level:"), 2, 0);
    grid(pgRate)->addWidget(cbRate, 2, 1);
    pgSignal = alarmPage("pgSignal", "Low Signal Alarm Test", radSignalAdult, "radSignalAdult", radSignalNeonate,
                         "radSignalNeonate");
    cbSignal = box(pgSignal, "cbSignal", percentItems(Tsatinstr::signalValues()));
    grid(pgSignal)->addWidget(label(pgSignal, "Low Signal Level:"), 2, 0);
    grid(pgSignal)->addWidget(cbSignal, 2, 1);
    pgMotion = alarmPage("pgMotion", "Motion Artifact Alarm Test", radMotionAdult, "radMotionAdult", radMotionNeonate,
                         "radMotionNeonate");
    cbPulse = box(pgMotion, "cbPulse", percentItems(Tsatinstr::pulseValues()));
    cbMotion = box(pgMotion, "cbMotion", nameItems(Tsatinstr::artifactNames()));
    grid(pgMotion)->addWidget(label(pgMotion, "Pulse Amp Level:"), 2, 0);
    grid(pgMotion)->addWidget(cbPulse, 2, 1);
    grid(pgMotion)->addWidget(label(pgMotion, "Artifact:"), 3, 0);
    grid(pgMotion)->addWidget(cbMotion, 3, 1);
    pgSensor = buildPage("pgSensor", "Sensor Electrical Test");
    // An empty stretching column 4 and a stretching row below the last control keep each page's
    // controls packed at the top left.
    for (QWidget *page : {pgSim, pgSpo2, pgRate, pgSignal, pgMotion, pgSensor}) {
        grid(page)->setColumnStretch(4, 1);
        grid(page)->setRowStretch(grid(page)->rowCount(), 1);
    }

    lblTask = new QLabel("Task:", this);
    lblTask->setObjectName("lblTask");
    txtTask = new QLineEdit(this);
    txtTask->setObjectName("txtTask");
    txtTask->setReadOnly(true);
    // The minimum width is based on 41 wide characters, the largest entry in TaskLengths.
    txtTask->setMinimumWidth(txtTask->fontMetrics().horizontalAdvance(QString(41, 'W')) / 2 + 12);
    // textEdited fires only for user typing, not for setText, so the uppercase rewrite cannot call
    // itself again. The cursor is put back because setText moves it to the end.
    connect(txtTask, &QLineEdit::textEdited, txtTask, [this](const QString &typed) {
        const int cursor = txtTask->cursorPosition();
        txtTask->setText(kv::fromAnsi(kv::AnsiUpperCase(kv::toAnsi(typed))));
        txtTask->setCursorPosition(cursor);
    });
    chkDefTask = new QCheckBox("Use Default Task", this);
    chkDefTask->setObjectName("chkDefTask");
    btnEditApply = new QPushButton("Apply", this);
    btnEditApply->setObjectName("btnEditApply");
    btnEditCancel = new QPushButton("Cancel", this);
    btnEditCancel->setObjectName("btnEditCancel");
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");

    auto *taskRow = new QHBoxLayout;
    taskRow->addWidget(lblTask);
    taskRow->addWidget(txtTask, 1);
    taskRow->addWidget(chkDefTask);
    taskRow->addWidget(btnEditApply);
    taskRow->addWidget(btnEditCancel);
    auto *editPanel = new QVBoxLayout;
    editPanel->addWidget(pgInstrPanel, 1);
    editPanel->addLayout(taskRow);
    auto *editFrame = new QWidget(this);
    editFrame->setObjectName("pnlEdit");
    editFrame->setLayout(editPanel);
    editFrame->setMinimumHeight(160);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbInstr);
    layout->addWidget(sgTestTable, 1);
    layout->addWidget(editFrame);
    layout->addLayout(bottom);
    // Starting size only; loadSettings later applies the stored placement.
    resize(630, 542);
    connectHandlers();
}

void TSaturixTableEditor::connectHandlers()
{
    // The OK button only closes the dialog; all saving happens in the destructor.
    connect(btnOK, &QPushButton::clicked, this, &TSaturixTableEditor::btnOKClick);
    connect(tbEdit, &QToolButton::clicked, this, &TSaturixTableEditor::tbEditClick);
    connect(tbPrint, &QToolButton::clicked, this, &TSaturixTableEditor::btnPrintClick);
    connect(tbHelp, &QToolButton::clicked, this, &TSaturixTableEditor::tbHelpClick);
    connect(btnEditApply, &QPushButton::clicked, this, &TSaturixTableEditor::btnEditApplyClick);
    connect(btnEditCancel, &QPushButton::clicked, this, &TSaturixTableEditor::btnEditCancelClick);
    // toggled also fires when the code calls setChecked, which is why setDefTaskQuietly blocks it.
    connect(chkDefTask, &QCheckBox::toggled, this, [this](bool) { chkDefTaskClick(); });
    // activated fires only on a user choice, not on setCurrentIndex, so the loading done by
    // choose() never rebuilds the task. The tolerance boxes are included because they are part of
    // the simulation task.
    for (QComboBox *box : {cbSimSpo2, cbSimSpo2Tol, cbSimRate, cbSimRateTol, cbSimPulse, cbSimMotion})
        connect(box, &QComboBox::activated, this, [this](int) { cbSimChange(); });
    connect(cbSpo2, &QComboBox::activated, this, [this](int) { cbSpo2Change(); });
    connect(cbRate, &QComboBox::activated, this, [this](int) { cbRateChange(); });
    connect(cbSignal, &QComboBox::activated, this, [this](int) { cbSignalChange(); });
    connect(cbMotion, &QComboBox::activated, this, [this](int) { cbMotionChange(); });
    // clicked, like activated, reacts only to the user; readSpo2Alarm's setChecked does not
    // trigger a rebuild.
    for (QRadioButton *r : {radSpo2Adult, radSpo2Neonate})
        connect(r, &QRadioButton::clicked, this, &TSaturixTableEditor::cbSpo2Change);
    for (QRadioButton *r : {radRateAdult, radRateNeonate})
        connect(r, &QRadioButton::clicked, this, &TSaturixTableEditor::cbRateChange);
    for (QRadioButton *r : {radSignalAdult, radSignalNeonate})
        connect(r, &QRadioButton::clicked, this, &TSaturixTableEditor::cbSignalChange);
    for (QRadioButton *r : {radMotionAdult, radMotionNeonate})
        connect(r, &QRadioButton::clicked, this, &TSaturixTableEditor::cbMotionChange);
    // clicked re-shows even the current row. currentRowChanged covers keyboard moves, and the row
    // comparison ignores column moves within one row.
    connect(sgTestTable, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { sgTestTableClick(); });
    connect(sgTestTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() != previous.row())
                    sgTestTableClick();
            });
    // Double-clicks arrive through the viewport filter with viewport coordinates, which
    // MouseToCell takes.
    sgTestTable->viewport()->installEventFilter(this);
}

bool TSaturixTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on, so the grid keeps its own double-click handling.
    if (watched == sgTestTable->viewport() && event->type() == QEvent::MouseButtonDblClick)
        sgTestTableDblClick(static_cast<QMouseEvent *>(event)->position().toPoint());
    return QDialog::eventFilter(watched, event);
}

// --- the file and the settings ---------------------------------------------------------------------

void TSaturixTableEditor::readTestTable()
{
    // A failed read marks the table invalid, so the destructor writes nothing back over the file.
    tableValid_ = ::readTestTable(tests);
}

void TSaturixTableEditor::writeTestTable()
{
    ::writeTestTable(tests);
}

void TSaturixTableEditor::loadSettings()
{
    kv::TIniFile ini(iniPath);
    // 795 by 590 is used when the ini holds no placement for this form.
    loadFormPlacement(*this, ini, FormName, QSize(795, 590));
    // Stored widths never clip a heading or a cell: a column grows to what it shows.
    sgTestTable->loadGridSettings(&ini);
    fitGridToContents(*sgTestTable);
}

void TSaturixTableEditor::saveSettings()
{
    kv::TIniFile ini(iniPath);
    saveFormPlacement(*this, ini, FormName);
    sgTestTable->saveGridSettings(&ini);
}

// --- the grid --------------------------------------------------------------------------------------

void TSaturixTableEditor::fillDisplayList()
{
    // An identity mapping: grid row r shows test r-1.
    sgTestTable->clearDispLst();
    for (std::size_t i = 0; i < tests.size(); ++i)
        sgTestTable->addDispLst(int(i));
}

void TSaturixTableEditor::fillGrid()
{
    fillTestGrid(*sgTestTable, tests);
    sgTestTable->resizeLastCol();
}

// Grid row 0 is the heading row. For example, row 5 reads display entry 4 and then that test. A
// row or entry out of range gives nullptr, which every caller here checks before dereferencing,
// except the read and write helpers.
Tsatinstr *TSaturixTableEditor::testAt(int row)
{
    if (row < 1 || row > sgTestTable->getDispLstSize())
        return nullptr;
    const int d = sgTestTable->getDispLst(row - 1);
    return d >= 0 && std::size_t(d) < tests.size() ? &tests[std::size_t(d)] : nullptr;
}

int TSaturixTableEditor::currentType()
{
    const Tsatinstr *test = testAt(sgTestTable->Row());
    // With no test on the current row, the type is Unknown, which matches no case in
    // rebuildDefaultTask.
    return test ? test->getTestType() : Tsatinstr::Unknown;
}

// --- showing a test --------------------------------------------------------------------------------

void TSaturixTableEditor::readSimulation(int row)
{
    // Called from showTest only after it has found a Simulation test on this row.
    const Tsatinstr &test = *testAt(row);
    choose(cbSimSpo2, test.getSimSpo2());
    choose(cbSimRate, test.getSimRate());
    choose(cbSimPulse, test.getSimPulse());
    choose(cbSimMotion, test.getSimMotion());
}

void TSaturixTableEditor::readSpo2Alarm(int row)
{
    const Tsatinstr &test = *testAt(row);
    (test.getPatient() == 0 ? radSpo2Adult : radSpo2Neonate)->setChecked(true);
    choose(cbSpo2, test.getSpo2Alarm());
}

void TSaturixTableEditor::readRateAlarm(int row)
{
    const Tsatinstr &test = *testAt(row);
    (test.getPatient() == 0 ? radRateAdult : radRateNeonate)->setChecked(true);
    choose(cbRate, test.getRateAlarm());
}

void TSaturixTableEditor::readSignalAlarm(int row)
{
    const Tsatinstr &test = *testAt(row);
    (test.getPatient() == 0 ? radSignalAdult : radSignalNeonate)->setChecked(true);
    choose(cbSignal, test.getSignalAlarm());
}

void TSaturixTableEditor::readMotionAlarm(int row)
{
    const Tsatinstr &test = *testAt(row);
    (test.getPatient() == 0 ? radMotionAdult : radMotionNeonate)->setChecked(true);
    choose(cbPulse, test.getMotionPulse());
    choose(cbMotion, test.getMotionArtifact());
}

// Shows the row's test on its page. The default-task box is hidden from SensorElectrical upward,
// since those types have no default task, and the task length limit follows the type. Each alarm
// case loads its controls and then rebuilds the default task, but only when the box is checked;
// otherwise the text is left for the caller to set.
void TSaturixTableEditor::showTest(int row)
{
    const Tsatinstr *test = testAt(row);
    const int type = test ? test->getTestType() : Tsatinstr::Unknown;
    chkDefTask->setVisible(type < Tsatinstr::SensorElectrical);
    txtTask->setMaxLength(TaskLengths[type]);
    switch (type) {
    case Tsatinstr::Simulation:
        pgInstrPanel->setCurrentWidget(pgSim);
        readSimulation(row);
        buildSimulationTask(row);
        break;
    case Tsatinstr::Spo2Alarm:
        pgInstrPanel->setCurrentWidget(pgSpo2);
        readSpo2Alarm(row);
        cbSpo2Change();
        break;
    case Tsatinstr::RateAlarm:
        pgInstrPanel->setCurrentWidget(pgRate);
        readRateAlarm(row);
        cbRateChange();
        break;
    case Tsatinstr::SignalAlarm:
        pgInstrPanel->setCurrentWidget(pgSignal);
        readSignalAlarm(row);
        cbSignalChange();
        break;
    case Tsatinstr::MotionAlarm:
        pgInstrPanel->setCurrentWidget(pgMotion);
        readMotionAlarm(row);
        cbMotionChange();
        break;
    default:
        pgInstrPanel->setCurrentWidget(pgSensor);
        // The sensor page and any other type just show the stored task.
        txtTask->setText(test ? kv::fromAnsi(test->getTask()) : QString());
        break;
    }
}

void TSaturixTableEditor::showStoredTask(int row)
{
    const Tsatinstr *test = testAt(row);
    txtTask->setText(test ? kv::fromAnsi(test->getTask()) : QString());
}

// Works out whether the stored task is the default. The box is checked quietly and showTest builds
// the default; if the result equals the stored text, the box stays checked, and otherwise it is
// unchecked and the stored text is shown. Simulation tolerances exist only in the task text. So
// the stored task is shown first, its tolerances are parsed into the boxes, and the default is
// built with them. For example, a stored ±2 SpO2 tolerance gives index 2 before the comparison.
void TSaturixTableEditor::sgTestTableClick()
{
    const int row = sgTestTable->Row();
    setDefTaskQuietly(true);
    showTest(row);
    const Tsatinstr *test = testAt(row);
    if (!test)
        return;
    const bool simulation = test->getTestType() == Tsatinstr::Simulation;
    if (simulation) {
        showStoredTask(row);
        readSimulationTolerances();
        buildSimulationTask(row);
    }
    const QString stored = kv::fromAnsi(test->getTask());
    if (txtTask->text() == stored) {
        setDefTaskQuietly(true);
    } else {
        setDefTaskQuietly(false);
        txtTask->setText(stored);
    }
    // The shown text may now be the stored one, so the tolerance boxes are read again to match it.
    if (simulation)
        readSimulationTolerances();
}

// --- default tasks ---------------------------------------------------------------------------------

void TSaturixTableEditor::buildSimulationTask(int)
{
    // Builds nothing unless the default is wanted and all four value boxes hold a choice. Each
    // index is mapped through the same value list the items came from, while the tolerances are
    // passed as box indexes (0 means None).
    if (!chkDefTask->isChecked() || !chosen(cbSimSpo2) || !chosen(cbSimRate) || !chosen(cbSimPulse)
        || !chosen(cbSimMotion))
        return;
    const std::string task = simulationTask(
        Tsatinstr::spo2Values()[std::size_t(cbSimSpo2->currentIndex())], cbSimSpo2Tol->currentIndex(),
        Tsatinstr::rateValues()[std::size_t(cbSimRate->currentIndex())], cbSimRateTol->currentIndex(),
        Tsatinstr::pulseValues()[std::size_t(cbSimPulse->currentIndex())], itemText(cbSimMotion));
    txtTask->setText(kv::fromAnsi(task));
}

void TSaturixTableEditor::readSimulationTolerances()
{
    // taskTolerance finds the tolerance written after the given key for the chosen value, and its
    // result becomes the tolerance box index.
    const std::string task = kv::toAnsi(txtTask->text());
    if (chosen(cbSimSpo2))
        cbSimSpo2Tol->setCurrentIndex(
            taskTolerance(task, "SPO2=", Tsatinstr::spo2Values()[std::size_t(cbSimSpo2->currentIndex())]));
    if (chosen(cbSimRate))
        cbSimRateTol->setCurrentIndex(
            taskTolerance(task, "RATE=", Tsatinstr::rateValues()[std::size_t(cbSimRate->currentIndex())]));
}

// Any of the six simulation boxes, tolerances included, rebuilds the whole task.
void TSaturixTableEditor::cbSimChange()
{
    buildSimulationTask(sgTestTable->Row());
}

void TSaturixTableEditor::cbSpo2Change()
{
    // The level goes in as the shown item text, such as "95%", and the patient as Adult or not.
    if (chosen(cbSpo2) && chkDefTask->isChecked())
        txtTask->setText(kv::fromAnsi(spo2AlarmTask(radSpo2Adult->isChecked(), itemText(cbSpo2))));
}

void TSaturixTableEditor::cbRateChange()
{
    if (chosen(cbRate) && chkDefTask->isChecked())
        txtTask->setText(kv::fromAnsi(rateAlarmTask(radRateAdult->isChecked(), itemText(cbRate))));
}

void TSaturixTableEditor::cbSignalChange()
{
    if (chosen(cbSignal) && chkDefTask->isChecked())
        txtTask->setText(kv::fromAnsi(signalAlarmTask(radSignalAdult->isChecked(), itemText(cbSignal))));
}

void TSaturixTableEditor::cbMotionChange()
{
    if (chosen(cbMotion) && chkDefTask->isChecked())
        txtTask->setText(kv::fromAnsi(motionAlarmTask(radMotionAdult->isChecked(), itemText(cbMotion))));
}

void TSaturixTableEditor::rebuildDefaultTask()
{
    switch (currentType()) {
    case Tsatinstr::Simulation: buildSimulationTask(sgTestTable->Row()); break;
    case Tsatinstr::Spo2Alarm: cbSpo2Change(); break;
    case Tsatinstr::RateAlarm: cbRateChange(); break;
    case Tsatinstr::SignalAlarm: cbSignalChange(); break;
    case Tsatinstr::MotionAlarm: cbMotionChange(); break;
    default: break;
    }
}

// Checking the box makes the text read-only and regenerates it, which discards typed text.
// Unchecking makes it editable and focuses it only when it can take focus.
void TSaturixTableEditor::chkDefTaskClick()
{
    if (chkDefTask->isChecked()) {
        txtTask->setReadOnly(true);
        rebuildDefaultTask();
    } else {
        txtTask->setReadOnly(false);
        if (txtTask->isEnabled() && txtTask->isVisible())
            txtTask->setFocus();
    }
}

void TSaturixTableEditor::setDefTaskQuietly(bool checked)
{
    // Blocks toggled so chkDefTaskClick does not run and change the read-only state, the focus or
    // the text while a row is being shown.
    const QSignalBlocker quiet(chkDefTask);
    chkDefTask->setChecked(checked);
}

// --- modes -----------------------------------------------------------------------------------------

void TSaturixTableEditor::setEditControls(bool editing)
{
    editing_ = editing;
    for (QWidget *control : pageControls_)
        control->setEnabled(editing);
    for (QWidget *control : std::initializer_list<QWidget *>{txtTask, chkDefTask, btnEditApply, btnEditCancel, lblTask})
        control->setEnabled(editing);
    for (QWidget *control : std::initializer_list<QWidget *>{sgTestTable, btnOK, tbEdit, tbPrint})
        control->setEnabled(!editing);
    // Enter means Apply while editing and OK while viewing; Esc cancels the edit.
    btnEditApply->setDefault(editing);
    btnOK->setDefault(!editing);
    sgTestTable->altRowColor = editing ? EditColor : ViewColor;
    sgTestTable->viewport()->update();
}

void TSaturixTableEditor::setEditMode()
{
    setEditControls(true);
    // The sensor page has no default task, so its text is always editable in edit mode, whatever
    // the checkbox says.
    txtTask->setReadOnly(chkDefTask->isChecked() && pgInstrPanel->currentWidget() != pgSensor);
    // Kept so that Cancel can restore the checkbox.
    savedDefTask = chkDefTask->isChecked();
}

void TSaturixTableEditor::setViewMode()
{
    setEditControls(false);
}

void TSaturixTableEditor::tbEditClick()
{
    if (testAt(sgTestTable->Row()))
        setEditMode();
}

void TSaturixTableEditor::sgTestTableDblClick(const QPoint &pos)
{
    int col = -1;
    int row = -1;
    // Ignored while editing, on the heading row and on rows without a test.
    if (!editing_ && sgTestTable->MouseToCell(pos, col, row) && col >= 0 && row >= 1 && testAt(row))
        setEditMode();
}

// --- Apply, Cancel, OK -----------------------------------------------------------------------------

void TSaturixTableEditor::writeSimulation(int row)
{
    // Stores box indexes as codes. The simulation tolerances are not written here, since they live
    // only in the task text.
    Tsatinstr &test = *testAt(row);
    // A box without a choice keeps the stored code rather than writing one outside its list.
    if (chosen(cbSimSpo2))
        test.setSimSpo2(cbSimSpo2->currentIndex());
    if (chosen(cbSimRate))
        test.setSimRate(cbSimRate->currentIndex());
    if (chosen(cbSimPulse))
        test.setSimPulse(cbSimPulse->currentIndex());
    if (chosen(cbSimMotion))
        test.setSimMotion(cbSimMotion->currentIndex());
}

void TSaturixTableEditor::writeSpo2Alarm(int row)
{
    Tsatinstr &test = *testAt(row);
    // Adult is written as 0 and Neonate as 1, the reverse of the read in readSpo2Alarm.
    test.setPatient(radSpo2Adult->isChecked() ? 0 : 1);
    if (chosen(cbSpo2))
        test.setSpo2Alarm(cbSpo2->currentIndex());
}

void TSaturixTableEditor::writeRateAlarm(int row)
{
    Tsatinstr &test = *testAt(row);
    test.setPatient(radRateAdult->isChecked() ? 0 : 1);
    if (chosen(cbRate))
        test.setRateAlarm(cbRate->currentIndex());
}

void TSaturixTableEditor::writeSignalAlarm(int row)
{
    Tsatinstr &test = *testAt(row);
    test.setPatient(radSignalAdult->isChecked() ? 0 : 1);
    if (chosen(cbSignal))
        test.setSignalAlarm(cbSignal->currentIndex());
}

void TSaturixTableEditor::writeMotionAlarm(int row)
{
    Tsatinstr &test = *testAt(row);
    test.setPatient(radMotionAdult->isChecked() ? 0 : 1);
    if (chosen(cbPulse))
        test.setMotionPulse(cbPulse->currentIndex());
    if (chosen(cbMotion))
        test.setMotionArtifact(cbMotion->currentIndex());
}

// Writes the current page into the test by its type, then the task, uppercased. The grid is
// refilled to show the new task, and view mode follows. The change stays in tests until the
// destructor writes the table.
void TSaturixTableEditor::btnEditApplyClick()
{
    const int row = sgTestTable->Row();
    Tsatinstr *test = testAt(row);
    if (!test)
        return;
    switch (test->getTestType()) {
    case Tsatinstr::Simulation: writeSimulation(row); break;
    case Tsatinstr::Spo2Alarm: writeSpo2Alarm(row); break;
    case Tsatinstr::RateAlarm: writeRateAlarm(row); break;
    case Tsatinstr::SignalAlarm: writeSignalAlarm(row); break;
    case Tsatinstr::MotionAlarm: writeMotionAlarm(row); break;
    default: break;
    }
    test->setTask(kv::AnsiUpperCase(kv::toAnsi(txtTask->text())));
    fillGrid();
    setViewMode();
}

void TSaturixTableEditor::btnEditCancelClick()
{
    // The row is taken before view mode re-enables the grid.
    const int row = sgTestTable->Row();
    setViewMode();
    // This may fire chkDefTaskClick. showTest then reloads every control from the unchanged test,
    // so no edited value survives.
    chkDefTask->setChecked(savedDefTask);
    showTest(row);
    const Tsatinstr *test = testAt(row);
    if (!test)
        return;
    // Same sequence as sgTestTableClick: the tolerances come from the stored task before the
    // default is rebuilt.
    if (test->getTestType() == Tsatinstr::Simulation) {
        showStoredTask(row);
        readSimulationTolerances();
        buildSimulationTask(row);
    }
    // Without a default, or for types with none, the stored task is what must show.
    if (!chkDefTask->isChecked() || test->getTestType() >= Tsatinstr::SensorElectrical)
        showStoredTask(row);
}

void TSaturixTableEditor::btnOKClick()
{
    // Ends with OK. Writing back to the caller and the file happens later, in the destructor.
    done(kv::mrOk);
}

void TSaturixTableEditor::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels an edit; the close box still closes the editor.
    if (event->key() == Qt::Key_Escape && editing_) {
        btnEditCancelClick();
        event->accept();
        return;
    }
    // In view mode, Esc goes to QDialog, which rejects and closes the dialog; the destructor still
    // writes a valid table.
    QDialog::keyPressEvent(event);
}

void TSaturixTableEditor::btnPrintClick()
{
    // Printing is refused while editing and when the print dialog is cancelled.
    if (editing_ || !kv::showPrintDialog(this))
        return;
    // The listing is taken from the grid as it is shown, not from the file.
    printSaturixTestListing(*sgTestTable);
}

void TSaturixTableEditor::tbHelpClick()
{
    kv::htmlHelp(kv::programPath("SaturixEditorHelp.chm"), "TestTableEditor.html");
}
