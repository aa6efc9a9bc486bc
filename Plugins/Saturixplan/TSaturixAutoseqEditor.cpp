/*
 * Edits one autosequence record in a dialog: the constructor copies the caller's record into
 * workRecord, and only OK copies the edited copy back, so Cancel leaves the caller's record
 * untouched. The left grid lists 63 tests read from the instruction file, and the right grid lists
 * the steps, each step being the index of a test. Steps are added from the toolbar or by dragging
 * from the left grid, reordered by dragging within the right grid, and removed with the Delete key
 * or button. In Automatic mode the titles come from a pulse oximeter model picked from a firmware
 * file, and OK writes a setup instruction back into the file. Grid, splitter and form placement
 * settings are loaded at the end of the full constructor and saved by the destructor.
 */
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Saturixplan/SaturixPrintouts.h"
#include "Plugins/Perfuvaplan/TesterDropBar.h"
#include "Plugins/Perfuvaplan/TesterFormPlacement.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"
#include "Plugins/Saturixplan/SaturixFormLayout.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Used both as the dialog's object name and as the ini section that holds its placement, splitter
// width and grid settings.
const char *const FormName = "SaturixAutoseqEditor";
const char *const Caption = "Saturix Autosequence Editor";
const char *const HelpFile = "SaturixEditorHelp.chm";
const char *const HelpTopic = "Stepplan.html";
// The instruction file is read as this many fixed-size entries; the entries before FirstTestEntry
// are set-up slots indexed by sequence number, and writeSetupInstr writes only slots 1 to 12.
constexpr int TableEntries = 120;
constexpr int FirstTestEntry = 13;
// The key code that eventFilter passes to sgAutoSeqKeyDown for Qt::Key_Delete, and the only code
// that handler acts on.
constexpr int Delete = 46;

// The button is owned by the toolbar; it is returned so the caller can keep it and connect its
// click.
QToolButton *makeToolButton(QToolBar *bar, const char *name, const char *hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

// Every record and file text goes through this ANSI conversion on its way to a widget.
QString text(const std::string &ansi)
{
    return kv::fromAnsi(ansi);
}

} // namespace

// Builds the widgets only: no record, file names or settings are loaded, and built_ is not set to
// true, so the destructor saves nothing.
TSaturixAutoseqEditor::TSaturixAutoseqEditor(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(FormName);
    buildForm();
}

TSaturixAutoseqEditor::TSaturixAutoseqEditor(QWidget *owner, Tsatautoseq *record, const int *sequenceNumber)
    : QDialog(owner)
{
    setObjectName(FormName);
    buildForm();
    // All editing happens on this copy; record itself is written only in btnOKClick.
    workRecord.assign(*record);
    seqRecord = record;
    // seqNumber has to be set before setMode, because radPulseOxClick writes it into word 0 of the
    // record in Automatic mode.
    seqNumber = *sequenceNumber;
    dropRow = -1;
    setWindowTitle(QString("%1 - Autosequence No. %2").arg(Caption).arg(seqNumber));
    instrFileName = kv::programPath("Data\\sin.dat");
    iniFileName = kv::programPath("saturixplan.ini");

    // The port combo holds ports 1 to 6 at indexes 0 to 5, so a stored port outside that range is
    // turned into 1; for example port 0 becomes 1 and selects index 0.
    const int port = workRecord.getTesterPort();
    if (port < 1 || port > 6)
        workRecord.setTesterPort(1);
    cbTesterPort->setCurrentIndex(workRecord.getTesterPort() - 1);

    // Restores the radio button and the title page, and rewrites word 0 of workRecord for the mode
    // found.
    setMode(workRecord.isManual() ? Manual : Automatic);

    sgInstr->clearDispLst();
    sgInstr->clearSelLst();
    sgAutoSeq->clearDispLst();
    sgAutoSeq->clearSelLst();
    // Order matters here: tests and steps are loaded before the grids that show them are filled,
    // and the firmware list is filled before the pulse oximeter list, which reads the current
    // firmware item.
    loadInstrTable();
    loadSteps();
    showTitles();
    resetInstrDispLst();
    fillInstrGrid();
    resetAutoSeqDispLst();
    fillAutoSeqGrid();
    fillFirmwareList();
    fillPulseOxList();
    // After filling, each grid's selection list is sized to the rows now shown and its current row
    // is selected.
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq}) {
        grid->setSelLstSize();
        grid->selectRow(grid->Row());
    }
    // Settings come after the grids are filled, since loadSettings fits each grid to its contents
    // before sizing the form.
    loadSettings();
    // Set after loadSettings so that both grids start with no sort column whatever the loaded
    // settings held.
    sgInstr->sortCol = -1;
    sgAutoSeq->sortCol = -1;
    // Only an editor built by this constructor has a file name to save to, so only this one marks
    // itself for saving in the destructor.
    built_ = true;
}

TSaturixAutoseqEditor::~TSaturixAutoseqEditor()
{
    if (built_)
        saveSettings();
}

// --- the form ------------------------------------------------------------------------------------

void TSaturixAutoseqEditor::buildForm()
{
    setWindowTitle(Caption);
    setFont(QFont("Tahoma", 8));
    setMinimumWidth(600);
    // Drags are started through this stored callable, so gridMouseMove does not call runDrag
    // directly.
    startDrag = [this](TkvStringGrid &source) { runDrag(source); };

    radPulseOx = new QGroupBox("Pulse Ox Select", this);
    radPulseOx->setObjectName("radPulseOx");
    radAutomatic = new QRadioButton("Automatic", radPulseOx);
    radAutomatic->setObjectName("radAutomatic");
    radManual = new QRadioButton("Manual", radPulseOx);
    radManual->setObjectName("radManual");
    radPulseOxItems = new QButtonGroup(this);
    // The button ids are the mode values, so the checked button and pulseOxMode agree on what
    // Automatic and Manual mean.
    radPulseOxItems->addButton(radAutomatic, Automatic);
    radPulseOxItems->addButton(radManual, Manual);
    auto *modeLayout = new QVBoxLayout(radPulseOx);
    modeLayout->addWidget(radAutomatic);
    modeLayout->addWidget(radManual);

    grpTesterPort = new QGroupBox("Tester Port", this);
    grpTesterPort->setObjectName("grpTesterPort");
    cbTesterPort = new QComboBox(grpTesterPort);
    cbTesterPort->setObjectName("cbTesterPort");
    for (int port = 1; port <= 6; ++port)
        cbTesterPort->addItem(QString::number(port));
    auto *portLayout = new QVBoxLayout(grpTesterPort);
    portLayout->addWidget(cbTesterPort);
    portLayout->addStretch();

    pgTitle = new QTabWidget(this);
    pgTitle->setObjectName("pgTitle");
    // With the tab bar hidden, the page changes only through radPulseOxClick, which follows the
    // mode.
    pgTitle->tabBar()->hide();
    pgTitle->setDocumentMode(true);
    pgAutomatic = new QWidget;
    pgAutomatic->setObjectName("pgAutomatic");
    cbFirmware = new QComboBox(pgAutomatic);
    cbFirmware->setObjectName("cbFirmware");
    cbPulseOx = new QComboBox(pgAutomatic);
    cbPulseOx->setObjectName("cbPulseOx");
    cbPulseOx->setMaxVisibleItems(16);
    cbPulseOx->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbPulseOx->setMinimumContentsLength(30);
    auto *automaticLayout = new QFormLayout(pgAutomatic);
    automaticLayout->addRow("Saturix Firmware:", cbFirmware);
    automaticLayout->addRow("Pulse Ox:", cbPulseOx);
    pgManual = new QWidget;
    pgManual->setObjectName("pgManual");
    txtTitle1 = new QLineEdit(pgManual);
    txtTitle1->setObjectName("txtTitle1");
    txtTitle2 = new QLineEdit(pgManual);
    txtTitle2->setObjectName("txtTitle2");
    for (QLineEdit *edit : {txtTitle1, txtTitle2}) {
        // The titles are at most 18 characters long, and the field is wide enough for 18 capital W
        // characters plus 12 pixels.
        edit->setMaxLength(18);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(18, 'W')) + 12);
        // The analyzer shows titles in capitals: what is typed becomes upper case at once.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &typed) {
            // setText moves the cursor to the end, so its place is kept and restored around the
            // change to capitals.
            const int cursor = edit->cursorPosition();
            edit->setText(kv::fromAnsi(kv::AnsiUpperCase(kv::toAnsi(typed))));
            edit->setCursorPosition(cursor);
        });
    }
    auto *manualLayout = new QFormLayout(pgManual);
    manualLayout->addRow("Title 1:", txtTitle1);
    manualLayout->addRow("Title 2:", txtTitle2);
    pgTitle->addTab(pgAutomatic, "Automatic");
    pgTitle->addTab(pgManual, "Manual");

    auto *topPanel = new QHBoxLayout;
    topPanel->addWidget(radPulseOx);
    topPanel->addWidget(grpTesterPort);
    topPanel->addWidget(pgTitle, 1);

    // Builds a frame holding a bold title, a toolbar and a multi-select grid; the grid and the
    // toolbar are handed back through the reference arguments so the caller can store the grid and
    // add buttons to the bar.
    auto makeGridPanel = [this](const char *name, const char *caption, TkvStringGrid *&grid, const char *gridName,
                                QToolBar *&bar) {
        auto *panel = new QFrame;
        panel->setObjectName(name);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *title = new QLabel(caption, panel);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        bar = new QToolBar(panel);
        bar->setIconSize(QSize(24, 24));
        grid = new TkvStringGrid(panel);
        grid->setObjectName(gridName);
        grid->multiSelect = true;
        layout->addWidget(title);
        layout->addWidget(bar);
        layout->addWidget(grid, 1);
        return panel;
    };
    QToolBar *instrBar = nullptr;
    QToolBar *stepBar = nullptr;
    PanelLeft = makeGridPanel("PanelLeft", "Saturix Test Table", sgInstr, "sgInstr", instrBar);
    PanelRight = makeGridPanel("PanelRight", "Autosequence Test Steps", sgAutoSeq, "sgAutoSeq", stepBar);
    tbEditInstr = makeToolButton(instrBar, "tbEditInstr", "Edit Test", QStyle::SP_FileDialogDetailedView);
    tbInstrHelp = makeToolButton(instrBar, "tbInstrHelp", "Help", QStyle::SP_DialogHelpButton);
    tbAdd = makeToolButton(stepBar, "tbAdd", "Add Tests", QStyle::SP_ArrowRight);
    tbDelete = makeToolButton(stepBar, "tbDelete", "Delete Tests", QStyle::SP_TrashIcon);
    tbPrint = makeToolButton(stepBar, "tbPrint", "Print Test Steps", QStyle::SP_FileIcon);
    tbAutoSeqHelp = makeToolButton(stepBar, "tbAutoSeqHelp", "Help", QStyle::SP_DialogHelpButton);

    // Row 0 holds the column headings, so data rows start at row 1 in every handler below.
    sgInstr->setColCount(3);
    sgInstr->setCells(0, 0, "Test No.");
    sgInstr->setCells(1, 0, "Test Type");
    sgInstr->setCells(2, 0, "Task");
    sgAutoSeq->setColCount(4);
    sgAutoSeq->setCells(0, 0, "Step");
    sgAutoSeq->setCells(1, 0, "Test No.");
    sgAutoSeq->setCells(2, 0, "Test Type");
    sgAutoSeq->setCells(3, 0, "Task");
    // Drops have to be enabled on the viewport, since eventFilter takes the drag events from the
    // viewport and not from the grid.
    sgAutoSeq->setAcceptDrops(true);
    sgAutoSeq->viewport()->setAcceptDrops(true);
    // The bar marks the row where a drop would go; setDropRow moves it, and row -1 hides it.
    dropBar_ = new TesterDropBar(sgAutoSeq);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(PanelLeft);
    splitter->addWidget(PanelRight);
    splitter->setChildrenCollapsible(false);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topPanel);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    // The same default size that loadSettings passes to loadFormPlacement when no placement has
    // been stored.
    resize(795, 590);
    connectHandlers();
}

void TSaturixAutoseqEditor::connectHandlers()
{
    connect(btnOK, &QPushButton::clicked, this, &TSaturixAutoseqEditor::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSaturixAutoseqEditor::btnCancelClick);
    // idClicked comes only from a user click and not from setChecked, which is why setMode calls
    // radPulseOxClick itself.
    connect(radPulseOxItems, &QButtonGroup::idClicked, this, [this](int) { radPulseOxClick(); });
    // activated fires only on a user choice, so the index set in the constructor and in
    // fillFirmwareList does not write into workRecord.
    connect(cbTesterPort, &QComboBox::activated, this, [this](int) { cbTesterPortChange(); });
    connect(cbFirmware, &QComboBox::activated, this, [this](int) { cbFirmwareChange(); });
    connect(tbInstrHelp, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbHelpClick);
    connect(tbAutoSeqHelp, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbHelpClick);
    connect(tbAdd, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbAddClick);
    connect(tbDelete, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbDeleteClick);
    connect(tbPrint, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbPrintClick);
    connect(tbEditInstr, &QToolButton::clicked, this, &TSaturixAutoseqEditor::tbEditInstrClick);
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq}) {
        // Mouse and drag events arrive at the viewports, and a double-click on the header goes to
        // the header's viewport.
        grid->viewport()->installEventFilter(this);
        grid->horizontalHeader()->viewport()->installEventFilter(this);
    }
    // Key presses go to the grid widget itself and not to its viewport, so the grid is watched too
    // for the Delete key.
    sgAutoSeq->installEventFilter(this);
}

bool TSaturixAutoseqEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool instrCells = watched == sgInstr->viewport();
    const bool stepCells = watched == sgAutoSeq->viewport();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (instrCells || stepCells) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (instrCells)
                sgInstrMouseMove(mouse->position().toPoint(), mouse->buttons());
            else
                sgAutoSeqMouseMove(mouse->position().toPoint(), mouse->buttons());
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (instrCells)
            sgInstrDblClick(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (watched == sgInstr->horizontalHeader()->viewport())
            sgInstrDblClick(QPoint(-1, -1));
        break;
    case QEvent::KeyPress:
        // The Delete key is consumed here, so the grid never gets it.
        if (watched == sgAutoSeq && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            sgAutoSeqKeyDown(Delete);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (stepCells) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (sgAutoSeqDragOver(drag->source(), drag->position().toPoint())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                // Entering is allowed so that later positions are asked too.
                if (event->type() == QEvent::DragEnter)
                    drag->accept();
                else
                    drag->ignore();
            }
            // Drag events on the step grid are fully handled here and never passed on to the base
            // class.
            return true;
        }
        break;
    case QEvent::DragLeave:
        if (stepCells) {
            setDropRow(-1);
            return true;
        }
        break;
    case QEvent::Drop:
        if (stepCells) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QPoint pos = drop->position().toPoint();
            if (sgAutoSeqDragOver(drop->source(), pos)) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                sgAutoSeqDragDrop(drop->source(), pos);
            } else {
                drop->ignore();
            }
            // The drop bar is hidden after every drop, whether it was accepted or refused.
            setDropRow(-1);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- settings --------------------------------------------------------------------------------------

void TSaturixAutoseqEditor::loadSettings()
{
    kv::TIniFile ini(iniFileName);
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq}) {
        grid->loadGridSettings(&ini);
        fitGridToContents(*grid);
    }
    // The grids' widths make the form's least size, which a stored size cannot go below; the
    // splitter then shares out the width the form has, so the panel width comes last.
    growToFit();
    loadFormPlacement(*this, ini, FormName, QSize(795, 590));
    layout()->activate();
    // The stored left panel width is used, or half the form's width when none is stored.
    const int panelWidth = ini.ReadInteger(FormName, "PANELLEFT_WIDTH", width() / 2);
    // setSizes shares the splitter's width in proportion to the sizes given, so they must add up to
    // the width it will have, which a form not yet shown has not given it.
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - splitter->handleWidth();
    // For example, with a form 795 wide, margins of 9 on each side and a handle of 5, the room is
    // 772; a stored width of 400 gives sizes {400, 372}, and the second size never goes below 1.
    splitter->setSizes({panelWidth, std::max(room - panelWidth, 1)});
}

void TSaturixAutoseqEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grids work out their default column widths again once they are shown; the form then
    // grows to what they need.
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq})
        fitGridToContents(*grid);
    growToFit();
    // The last column is stretched only after the form's final width is known.
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq})
        grid->resizeLastCol();
}

void TSaturixAutoseqEditor::growToFit()
{
    // No layout exists before buildForm has set one up, so there is nothing to measure yet.
    if (!layout())
        return;
    // Every layout from the panels up is invalidated, so the form's minimum size is worked out
    // again from the grids' current widths.
    for (QFrame *panel : {PanelLeft, PanelRight})
        panel->layout()->invalidate();
    splitter->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    // The minimum width is never below 600, and the size only grows to meet the minimum, never
    // shrinks.
    setMinimumSize(layout()->minimumSize().expandedTo(QSize(600, 0)));
    resize(size().expandedTo(minimumSize()));
}

void TSaturixAutoseqEditor::saveSettings()
{
    kv::TIniFile ini(iniFileName);
    saveFormPlacement(*this, ini, FormName);
    // value(0, ...) falls back to the panel's own width when the splitter reports no sizes.
    ini.WriteInteger(FormName, "PANELLEFT_WIDTH", splitter->sizes().value(0, PanelLeft->width()));
    sgInstr->saveGridSettings(&ini);
    sgAutoSeq->saveGridSettings(&ini);
}

// --- the record --------------------------------------------------------------------------------------

void TSaturixAutoseqEditor::setMode(int mode)
{
    (mode == Automatic ? radAutomatic : radManual)->setChecked(true);
    // setChecked emits no click, so the handler is run here to update word 0 and the page.
    radPulseOxClick();
}

int TSaturixAutoseqEditor::pulseOxMode() const
{
    // The mode is read from the radio buttons each time and is not kept anywhere else.
    return radManual->isChecked() ? Manual : Automatic;
}

void TSaturixAutoseqEditor::radPulseOxClick()
{
    if (pulseOxMode() == Automatic) {
        // Word 0 holds the mode: in Automatic it is ManualWord plus the sequence number, and in
        // Manual it is ManualWord alone; sequence 3 in Automatic gives ManualWord + 3.
        workRecord.setWord(0, std::uint16_t(Tsatautoseq::ManualWord + seqNumber));
        pgTitle->setCurrentWidget(pgAutomatic);
    } else {
        workRecord.setWord(0, Tsatautoseq::ManualWord);
        pgTitle->setCurrentWidget(pgManual);
    }
}

void TSaturixAutoseqEditor::cbTesterPortChange()
{
    // Index 0 to 5 becomes port 1 to 6.
    workRecord.setTesterPort(cbTesterPort->currentIndex() + 1);
}

void TSaturixAutoseqEditor::loadInstrTable()
{
    tests.clear();
    setupInstr.clear();
    std::vector<std::uint8_t> table;
    // If the file cannot be read, the test list and the setup entry stay cleared, and both grids
    // show no tests.
    if (!readTesterTable(instrFileName, TableEntries * Tsatinstr::Size, table))
        return;
    // Yields the iterator to the first byte of entry k; for example entry 13 starts at 13 times
    // Tsatinstr::Size.
    auto entry = [&](int k) { return table.begin() + std::ptrdiff_t(k * Tsatinstr::Size); };
    // The 63 tests are entries 13 to 75; test index 0 is entry 13.
    for (int k = FirstTestEntry; k < FirstTestEntry + 63; ++k) {
        Tsatinstr test;
        std::copy_n(entry(k), Tsatinstr::Size, test.bytes.begin());
        tests.push_back(test);
    }
    // The setup entry is the slot with the sequence's own number, for example entry 2 for sequence
    // 2.
    if (seqNumber >= 0 && seqNumber < TableEntries)
        std::copy_n(entry(seqNumber), Tsatinstr::Size, setupInstr.bytes.begin());
}

void TSaturixAutoseqEditor::writeSetupInstr()
{
    // Only sequence numbers 1 to 12 are written; any other number shows the same error as a failed
    // write, which replaces only this entry's bytes at offset seqNumber times Size.
    if (seqNumber < 1 || seqNumber > 12
        || !updateExistingFile(instrFileName, std::size_t(seqNumber) * Tsatinstr::Size, setupInstr.bytes.data(),
                               setupInstr.bytes.size())) {
        kv::messageBox("Could not open proprietary instruction data file for writing.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONSTOP);
    }
}

void TSaturixAutoseqEditor::loadSteps()
{
    steps.clear();
    // Steps are words 1 to 23, read up to the first zero word, so a zero word ends the list.
    for (int i = 1; i < 24 && workRecord.word(i) != 0; ++i)
        steps.push_back(workRecord.getStep(i));
}

void TSaturixAutoseqEditor::storeSteps()
{
    // Every step word is zeroed first, so a shorter list leaves no old steps behind; step j then
    // goes into word j + 1, and only up to MaxSteps are written.
    for (int i = 1; i < 24; ++i)
        workRecord.setWord(i, 0);
    for (std::size_t j = 0; j < steps.size() && j < std::size_t(MaxSteps); ++j)
        workRecord.setStep(int(j) + 1, std::uint16_t(steps[j]));
}

void TSaturixAutoseqEditor::showTitles()
{
    // Only Manual sequences keep typed titles; in Automatic the fields are cleared because the
    // titles come from the chosen model.
    if (pulseOxMode() == Manual) {
        txtTitle1->setText(text(workRecord.getTitle1()));
        txtTitle2->setText(text(workRecord.getTitle2()));
    } else {
        txtTitle1->clear();
        txtTitle2->clear();
    }
}

bool TSaturixAutoseqEditor::pulseOxChosen() const
{
    const int item = cbPulseOx->currentIndex();
    // The index must be valid in both parallel lists that fillPulseOxList fills from the same
    // models.
    return item >= 0 && std::size_t(item) < pulseOxTitles.size() && std::size_t(item) < pulseOxCodes.size();
}

void TSaturixAutoseqEditor::storeTitles()
{
    if (pulseOxMode() == Manual) {
        workRecord.setTitles(kv::toAnsi(txtTitle1->text()), kv::toAnsi(txtTitle2->text()));
        return;
    }
    if (!pulseOxChosen())
        return;
    const std::size_t item = std::size_t(cbPulseOx->currentIndex());
    // The list holds "make,model" comma text; resize(2) pads or cuts it so that both titles exist.
    std::vector<std::string> titles = splitCommaText(pulseOxTitles[item]);
    titles.resize(2);
    workRecord.setTitles(titles[0], titles[1]);
    // The setup instruction's task becomes the model code, a tab and a fixed text; writeSetupInstr
    // later writes it to the file.
    setupInstr.setTask(pulseOxCodes[item] + "\tSET SATURIX PULSE OX");
}

// Gives the same titles as storeTitles without changing the record, so a printout follows the
// choices on screen before OK; it returns false for an Automatic sequence with no model chosen.
bool TSaturixAutoseqEditor::printTitles(std::string &title1, std::string &title2) const
{
    if (pulseOxMode() == Manual) {
        title1 = kv::toAnsi(txtTitle1->text());
        title2 = kv::toAnsi(txtTitle2->text());
        return true;
    }
    if (!pulseOxChosen())
        return false;
    std::vector<std::string> titles = splitCommaText(pulseOxTitles[std::size_t(cbPulseOx->currentIndex())]);
    titles.resize(2);
    title1 = titles[0];
    title2 = titles[1];
    return true;
}

void TSaturixAutoseqEditor::refuseWithoutPulseOx() const
{
    kv::messageBox("No pulse oximeter is selected.\nSelect one or choose Manual.", Caption,
                   kv::MB_OK | kv::MB_ICONWARNING);
}

// --- pulse oximeter lists --------------------------------------------------------------------------

void TSaturixAutoseqEditor::fillFirmwareList()
{
    // The firmware files match SaturixVero*.dat in the Data folder; each list item records the
    // index of its file in firmwareFiles.
    firmwareFiles = sortedFirmwareFiles(kv::listDirectory(kv::programPath("Data"), "SaturixVero*.dat"));
    firmwareItemFiles = firmwareItems(firmwareFiles);
    cbFirmware->clear();
    for (const FirmwareItem &item : firmwareItemFiles)
        cbFirmware->addItem(text(item.text));
    // The stored index is taken as signed: one with the top bit set chooses no stored item.
    const auto stored = std::int32_t(workRecord.firmwareIndex());
    if (stored >= 0 && stored < cbFirmware->count())
        cbFirmware->setCurrentIndex(stored);
    else
        cbFirmware->setCurrentIndex(cbFirmware->count() > 0 ? 0 : -1);
}

void TSaturixAutoseqEditor::fillPulseOxList()
{
    const int item = cbFirmware->currentIndex();
    // With no firmware item chosen, the model combo is just left without a selection, and the
    // parallel lists are not touched.
    if (item < 0 || std::size_t(item) >= firmwareItemFiles.size()) {
        cbPulseOx->setCurrentIndex(-1);
        return;
    }
    const std::string path = kv::programPath("Data\\" + firmwareFiles[firmwareItemFiles[std::size_t(item)].file]);
    const std::vector<PulseOxModel> models = readPulseOxFile(path);
    pulseOxCodes.clear();
    pulseOxTitles.clear();
    cbPulseOx->clear();
    for (const PulseOxModel &model : models) {
        cbPulseOx->addItem(text(model.itemText()));
        // The titles and codes are kept in step with the combo items, so one index reaches all
        // three.
        pulseOxTitles.push_back(joinCommaText({model.make, model.model}));
        pulseOxCodes.push_back(model.code);
    }
    if (cbPulseOx->count() == 0)
        return;
    // The first model is the default; the loop does not stop at a match, so the last item whose
    // trimmed text equals the record's list text wins.
    cbPulseOx->setCurrentIndex(0);
    const std::string listText = trimText(workRecord.getListText());
    if (listText.empty())
        return;
    for (int i = 0; i < cbPulseOx->count(); ++i)
        if (trimText(kv::toAnsi(cbPulseOx->itemText(i))) == listText)
            cbPulseOx->setCurrentIndex(i);
}

void TSaturixAutoseqEditor::cbFirmwareChange()
{
    // The index is stored as unsigned, so -1 is stored with the top bit set and is read back as no
    // stored item; refilling the models then resets the model choice.
    workRecord.setFirmwareIndex(std::uint32_t(cbFirmware->currentIndex()));
    fillPulseOxList();
}

// --- OK, Cancel, Help ------------------------------------------------------------------------------

void TSaturixAutoseqEditor::btnOKClick()
{
    // Without a chosen model an Automatic sequence has neither titles nor a set-up code.
    if (pulseOxMode() == Automatic && !pulseOxChosen()) {
        refuseWithoutPulseOx();
        return;
    }
    // Steps and titles are stored first, because storeTitles fills in the setup instruction's task
    // that writeSetupInstr then writes to the file.
    storeSteps();
    storeTitles();
    if (pulseOxMode() == Automatic)
        writeSetupInstr();
    if (seqRecord)
        seqRecord->assign(workRecord);
    done(kv::mrOk);
}

void TSaturixAutoseqEditor::btnCancelClick()
{
    // Only workRecord has been changed, so closing here leaves the caller's record as it was.
    done(kv::mrCancel);
}

void TSaturixAutoseqEditor::tbHelpClick()
{
    kv::htmlHelp(kv::programPath(HelpFile), HelpTopic);
}

void TSaturixAutoseqEditor::tbPrintClick()
{
    std::string title1;
    std::string title2;
    if (!printTitles(title1, title2)) {
        refuseWithoutPulseOx();
        return;
    }
    if (!kv::showPrintDialog(this))
        return;
    // The printout is taken from the step grid as shown, together with the titles from
    // printTitles.
    printSaturixAutosequence(*sgAutoSeq, seqNumber, title1, title2);
}

// --- grids -----------------------------------------------------------------------------------------

void TSaturixAutoseqEditor::resetInstrDispLst()
{
    sgInstr->clearDispLst();
    // Grid row r + 1 shows test r, in file order.
    for (std::size_t i = 0; i < tests.size(); ++i)
        sgInstr->addDispLst(int(i));
}

void TSaturixAutoseqEditor::resetAutoSeqDispLst()
{
    sgAutoSeq->clearDispLst();
    for (std::size_t i = 0; i < steps.size(); ++i)
        sgAutoSeq->addDispLst(int(i));
}

void TSaturixAutoseqEditor::fillInstrGrid()
{
    fillTestGrid(*sgInstr, tests);
    growToFit();
    sgInstr->resizeLastCol();
}

void TSaturixAutoseqEditor::fillAutoSeqGrid()
{
    TkvStringGrid &grid = *sgAutoSeq;
    // Painting is held off while rows are rewritten and is turned back on with one repaint at the
    // end.
    grid.setUpdatesEnabled(false);
    const int count = grid.getDispLstSize();
    grid.setRowCount(count + 1);
    // With no steps, row 1 is filled with four blank cells.
    if (count == 0)
        grid.setRowCells(1, {"", "", "", ""});
    for (int i = 0; i < count; ++i) {
        const int step = grid.getDispLst(i);
        const unsigned test = steps[std::size_t(step)];
        // A step word that names no test shows its number alone.
        const bool known = test < tests.size();
        // Step and test numbers are shown from 1: step index 0 using test 4 shows "1" and "5".
        grid.setRowCells(i + 1, {QString::number(step + 1), QString::number(test + 1),
                                 known ? text(tests[std::size_t(test)].getTestTypeName()) : QString(),
                                 known ? text(tests[std::size_t(test)].getTask()) : QString()});
    }
    fitGridToContents(grid);
    growToFit();
    grid.resizeLastCol();
    grid.setUpdatesEnabled(true);
    grid.viewport()->update();
    // The selection list is resized to the new row count before the current row is selected again.
    grid.setSelLstSize();
    grid.selectRow(grid.Row());
}

// Rebuilds the step grid from steps, then selects the given rows, the first of them becoming the
// current row.
void TSaturixAutoseqEditor::showSteps(const std::vector<int> &selectedRows)
{
    sgAutoSeq->clearSelLst();
    resetAutoSeqDispLst();
    fillAutoSeqGrid();
    sgAutoSeq->deselectAll();
    if (selectedRows.empty())
        return;
    sgAutoSeq->setRow(selectedRows.front());
    for (const int row : selectedRows)
        sgAutoSeq->selectRow(row);
}

std::vector<unsigned> TSaturixAutoseqEditor::selectedTests() const
{
    std::vector<unsigned> chosen;
    // Rows are visited in order and mapped through the display list to test indexes.
    for (int row = 1; row <= sgInstr->getDispLstSize(); ++row)
        if (sgInstr->isRowSelected(row))
            chosen.push_back(unsigned(sgInstr->getDispLst(row - 1)));
    return chosen;
}

std::vector<int> TSaturixAutoseqEditor::selectedSteps() const
{
    std::vector<int> chosen;
    for (int row = 1; row <= sgAutoSeq->getDispLstSize(); ++row)
        if (sgAutoSeq->isRowSelected(row))
            chosen.push_back(sgAutoSeq->getDispLst(row - 1));
    return chosen;
}

void TSaturixAutoseqEditor::insertSteps(TkvStringGrid &source, int row)
{
    // Steps can be inserted only from the test grid; the helper edits steps and returns the rows
    // to select.
    if (&source != sgInstr)
        return;
    showSteps(testersteps::insertSteps(steps, row, selectedTests()));
}

void TSaturixAutoseqEditor::moveSteps(TkvStringGrid &grid, int row)
{
    if (&grid != sgAutoSeq)
        return;
    // The helper gets the grid's row count and returns the new rows of the moved steps, which stay
    // selected.
    showSteps(testersteps::moveSteps(steps, selectedSteps(), row, sgAutoSeq->RowCount()).movedRows);
}

void TSaturixAutoseqEditor::removeSteps(TkvStringGrid &grid)
{
    if (&grid != sgAutoSeq)
        return;
    const int row = testersteps::removeSteps(steps, selectedSteps());
    // The helper returns the row to select after removing; a row of 0 or less leaves nothing
    // selected.
    showSteps(row > 0 ? std::vector<int>{row} : std::vector<int>{});
}

void TSaturixAutoseqEditor::tbAddClick()
{
    const std::size_t chosen = selectedTests().size();
    // Nothing is added when no test is selected or when the steps would go beyond MaxSteps.
    if (chosen == 0 || steps.size() + chosen > std::size_t(MaxSteps))
        return;
    // Appends after the last step: with 5 steps the tests go in at row 6.
    insertSteps(*sgInstr, int(steps.size()) + 1);
}

void TSaturixAutoseqEditor::tbDeleteClick()
{
    if (!steps.empty())
        removeSteps(*sgAutoSeq);
}

void TSaturixAutoseqEditor::sgAutoSeqKeyDown(int key)
{
    if (key == Delete)
        tbDeleteClick();
}

// --- dragging --------------------------------------------------------------------------------------

void TSaturixAutoseqEditor::gridMouseMove(TkvStringGrid &grid, const QPoint &pos, Qt::MouseButtons buttons)
{
    int col = -1;
    int row = -1;
    const bool hasData = grid.getDispLstSize() > 0;
    // The tooltip shows the task of the test under the cursor; a step row is first mapped through
    // steps, while a test row already names its test.
    if (hasData && grid.MouseToCell(pos, col, row) && row >= 1 && row <= grid.getDispLstSize()) {
        const int data = grid.getDispLst(row - 1);
        const std::size_t test = &grid == sgAutoSeq ? steps[std::size_t(data)] : std::size_t(data);
        const bool known = test < tests.size();
        grid.viewport()->setToolTip(known ? text(tests[std::size_t(test)].getTask()) : QString());
    } else {
        grid.viewport()->setToolTip(QString());
    }

    if (!(buttons & Qt::LeftButton))
        return;
    int downCol = -1;
    int downRow = -1;
    // A drag starts only from a press on a data cell, with a column of 0 or more and a row of 1 or
    // more.
    if (!grid.MouseToCell(grid.mouseDownPos, downCol, downRow) || downCol < 0 || downRow < 1)
        return;
    const QPoint moved = pos - grid.mouseDownPos;
    // A move of 3 pixels or less on both axes is not a drag: a move of (3, 3) is ignored, while
    // (4, 0) starts one.
    if (std::abs(moved.x()) <= 3 && std::abs(moved.y()) <= 3)
        return;
    grid.mouseDownPos = pos;
    // The release that ends the drag must not change the selection; the end-of-drag handlers clear
    // this flag again.
    grid.keepSelOnMouseUp = true;
    startDrag(grid);
}

void TSaturixAutoseqEditor::sgInstrMouseMove(const QPoint &pos, Qt::MouseButtons buttons)
{
    gridMouseMove(*sgInstr, pos, buttons);
}

void TSaturixAutoseqEditor::sgAutoSeqMouseMove(const QPoint &pos, Qt::MouseButtons buttons)
{
    gridMouseMove(*sgAutoSeq, pos, buttons);
}

void TSaturixAutoseqEditor::runDrag(TkvStringGrid &source)
{
    // The mime data is empty: the drop is recognised by its source object, not by its data.
    auto *drag = new QDrag(&source);
    drag->setMimeData(new QMimeData);
    // exec returns only when the drag is over, so the end-of-drag handler always runs after the
    // drop.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    if (&source == sgInstr)
        sgInstrEndDrag();
    else
        sgAutoSeqEndDrag();
}

void TSaturixAutoseqEditor::setDropRow(int row)
{
    dropRow = row;
    dropBar_->setRow(row);
}

bool TSaturixAutoseqEditor::sgAutoSeqDragOver(QObject *source, const QPoint &pos)
{
    int col = -1;
    int row = -1;
    if (!sgAutoSeq->MouseToCell(pos, col, row))
        row = -1;
    bool accepted = false;
    const QString name = source ? source->objectName() : QString();
    // Both the object name and the pointer must match; from the test grid, the drop is refused on
    // the header row or when the steps would go beyond MaxSteps.
    if (name == "sgInstr" && source == sgInstr)
        accepted = steps.size() + selectedTests().size() < std::size_t(MaxSteps) + 1 && row != 0;
    else if (name == "sgAutoSeq" && source == sgAutoSeq)
        accepted = row != 0 && !sgAutoSeq->isRowSelected(row);
    // No bar on the current row, nor below the last row.
    setDropRow(accepted && row >= 1 && row != sgAutoSeq->Row() ? row : -1);
    return accepted;
}

void TSaturixAutoseqEditor::sgAutoSeqDragDrop(QObject *source, const QPoint &pos)
{
    int col = -1;
    int row = -1;
    // A drop outside the cells or below the last step appends: with 4 steps, a drop at row 7
    // becomes row 5.
    if (!sgAutoSeq->MouseToCell(pos, col, row) || row < 0 || row > int(steps.size()))
        row = int(steps.size()) + 1;
    if (source == sgInstr)
        insertSteps(*sgInstr, row);
    else if (source == sgAutoSeq)
        moveSteps(*sgAutoSeq, row);
}

void TSaturixAutoseqEditor::sgAutoSeqEndDrag()
{
    setDropRow(-1);
    sgAutoSeq->keepSelOnMouseUp = false;
}

void TSaturixAutoseqEditor::sgInstrEndDrag()
{
    setDropRow(-1);
    sgInstr->keepSelOnMouseUp = false;
}

// --- the test table editor -------------------------------------------------------------------------

void TSaturixAutoseqEditor::openTableEditor(int row)
{
    {
        // The inner block destroys the editor before the grids are refilled; both grids are
        // refilled because step rows show the test type and task too.
        TSaturixTableEditor editor(nullptr, &tests, row);
        kv::showModal(editor);
    }
    fillInstrGrid();
    fillAutoSeqGrid();
}

void TSaturixAutoseqEditor::sgInstrDblClick(const QPoint &pos)
{
    // Whatever else was selected, only the current row stays selected.
    sgInstr->deselectAll();
    sgInstr->selectRow(sgInstr->Row());
    int col = -1;
    int row = -1;
    // The editor opens only for a double-click on a data cell while there are tests.
    if (!sgInstr->MouseToCell(pos, col, row) || col < 0 || row < 1 || sgInstr->getDispLstSize() == 0)
        return;
    openTableEditor(sgInstr->Row());
}

void TSaturixAutoseqEditor::tbEditInstrClick()
{
    int row = sgInstr->Row();
    // The current row is passed on unless some other row is selected too; for example, with rows 3
    // and 5 selected and row 3 current, row 0 is passed.
    for (int r = 1; r <= sgInstr->getDispLstSize(); ++r)
        if (r != row && sgInstr->isRowSelected(r))
            row = 0;
    openTableEditor(row);
}
