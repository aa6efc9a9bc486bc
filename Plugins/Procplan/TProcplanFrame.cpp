/*
 * Builds the procedure list screen, loads the model from the data files and sends every edit
 * through the modal sequence editor or the instruction table editor. Writes happen only at the
 * save points. After each one the unsaved-data claim is recomputed from two comparisons. One
 * compares the instruction table with instrTableStore_. The other compares the procedures with
 * savedProcedures_, the copy taken at the last successful procedure write. A failed procedure
 * write sets procedureSaveFailed_, which keeps the claim up until a later write succeeds.
 */
#include "Plugins/Procplan/TProcplanFrame.h"

#include "INSTR/FrameEdits.h"
#include "INSTR/FrameParts.h"
#include "INSTR/InstrTable.h"
#include "INSTR/NumberedList.h"
#include "INSTR/SequenceRows.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Procplan/TsequenceEditor.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char ClearQuestion[] = "Are you sure you want to clear this Test Procedure?\nThis operation cannot be undone.";

// How the list names a procedure: "<unused>", or its title without the blanks around it.
std::string procedureText(const TTestProc &procedure)
{
    // An unused procedure always shows the same text, whatever its title bytes still hold.
    if (procedure.isUnused())
        return UnusedItemText;
    return trimBlanks(procedure.titleText());
}

} // namespace

// Builds and wires the form but loads nothing, so the list holds no lines until refreshList runs.
TProcplanFrame::TProcplanFrame(QWidget *owner)
    : Tkv480Frame(owner)
    , instrTable(MasterTableSize)
    , unsaved_(nullptr)
{
    buildForm();
    connectHandlers();
}

TProcplanFrame::TProcplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner)
    , instrTable(MasterTableSize)
    , hostInfo(hostInfo)
    , hostPaths(hostPaths)
    , unsaved_(hostInfo)
{
    buildForm();
    connectHandlers();
    // The model must be loaded before refreshList, which reads testProcedures to build the lines.
    loadModel();
    // Clears the current row, so Edit and Clear do nothing until the user picks a line.
    lstTP->setCurrentRow(-1);
    refreshList();
}

TProcplanFrame::~TProcplanFrame()
{
    kv::htmlHelpCloseAll();
}

void TProcplanFrame::buildForm()
{
    setObjectName("ProcplanFrame");
    resize(792, 546);

    Label1 = makeFrameHeading(this, "Label1", "Test Procedures", 24, 17);
    lstTP = makeNumberedList(this, "lstTP", QRect(24, 44, 593, 393),
                             [this](QPainter &painter, int index, const QRect &rect, bool selected) {
                                 lstTPDrawItem(painter, index, rect, selected);
                             });

    BtnInstEd = makeFrameButton(this, "BtnInstEd", "Edit\nInstruction\nTable", 637, 85, 100, 88);
    BtnInstEd->setFont(msSansSerif(13));
    BtnTPEdit = makeFrameButton(this, "BtnTPEdit", "Edit Procedure", 632, 364, 105, 25);
    BtnTPClear = makeFrameButton(this, "BtnTPClear", "Clear Procedure", 632, 412, 105, 25);

    const FrameButtonPanel panel = buildFrameButtonPanel(this);
    Panel1 = panel.panel;
    BtnRestore = panel.restore;
    BtnBackup = panel.backup;
    BtnUpload = panel.upload;
    BtnDownload = panel.download;
    BtnHelp = panel.help;
    BtnExit = panel.exit;
}

void TProcplanFrame::connectHandlers()
{
    connect(BtnTPEdit, &QPushButton::clicked, this, &TProcplanFrame::BtnTPEditClick);
    connect(BtnTPClear, &QPushButton::clicked, this, &TProcplanFrame::BtnTPClearClick);
    connect(BtnInstEd, &QPushButton::clicked, this, &TProcplanFrame::BtnInstEdClick);
    connect(BtnRestore, &QPushButton::clicked, this, &TProcplanFrame::BtnRestoreClick);
    connect(BtnBackup, &QPushButton::clicked, this, &TProcplanFrame::BtnBackupClick);
    connect(BtnUpload, &QPushButton::clicked, this, &TProcplanFrame::BtnUploadClick);
    connect(BtnDownload, &QPushButton::clicked, this, &TProcplanFrame::BtnDownloadClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TProcplanFrame::BtnHelpClick);
    connect(BtnExit, &QPushButton::clicked, this, &TProcplanFrame::BtnExitClick);
    // The clicked item is ignored; lstTPDblClick acts on the current row, as the button does.
    connect(lstTP, &QListWidget::itemDoubleClicked, this, [this] { lstTPDblClick(); });
}

// ---- display ----

void TProcplanFrame::refreshList()
{
    // A failure while building or refilling the texts leaves the list as it was.
    try {
        std::vector<std::string> texts;
        for (const TTestProc &procedure : testProcedures)
            texts.push_back(procedureText(procedure));
        refillNumberedList(*lstTP, texts);
    } catch (...) {
        // The list shows what it holds; the redraw comes back with the suspension's end.
    }
    // Sits outside the try, so the viewport is redrawn whether or not the refill succeeded.
    lstTP->viewport()->update();
}

void TProcplanFrame::lstTPDrawItem(QPainter &painter, int index, const QRect &rect, bool selected)
{
    drawNumberedListItem(*lstTP, painter, index, rect, selected, "888. ");
}

// ---- editing ----

void TProcplanFrame::editProcedure(TTestProc *procedure)
{
    // The editor has no Qt parent and is owned here; its OK calls onEditorSave, which writes the
    // procedures at once.
    auto editor = std::make_unique<TsequenceEditor>(nullptr, hostInfo, &instrTable, procedure,
                                                    [this] { onEditorSave(); }, true);
    kv::showModal(*editor);
    // Destroys the editor before the flag is recomputed from the record it edited.
    editor.reset();
    updateUnsavedFlag();
}

void TProcplanFrame::onEditorSave()
{
    saveTestProcedures();
}

bool TProcplanFrame::editSelectedProcedure()
{
    return runFrameEdit([this] {
        const int row = lstTP->currentRow();
        // Opens the editor only when the current row is in range and actually selected; otherwise
        // nothing is edited.
        if (row >= 0 && row < static_cast<int>(testProcedures.size()) && lstTP->item(row)->isSelected())
            editProcedure(&testProcedures[static_cast<std::size_t>(row)]);
    });
}

void TProcplanFrame::BtnTPEditClick()
{
    if (!editSelectedProcedure())
        return;
    refreshList();
    saveInstrTable();
    saveTestProcedures();
}

void TProcplanFrame::lstTPDblClick()
{
    // Unlike the button, a double-click writes nothing; the raised unsaved flag waits for the next
    // save point.
    if (editSelectedProcedure())
        refreshList();
}

void TProcplanFrame::BtnTPClearClick()
{
    const int row = lstTP->currentRow();
    if (row < 0 || row >= static_cast<int>(testProcedures.size()) || !lstTP->item(row)->isSelected())
        return;
    if (!confirmClear(ClearQuestion))
        return;
    // Changes only the in-memory record; the file keeps the old procedure until a save point, and
    // the flag goes up meanwhile.
    testProcedures[static_cast<std::size_t>(row)].setUnused();
    refreshList();
    updateUnsavedFlag();
}

void TProcplanFrame::BtnInstEdClick()
{
    // Writes both files first, so the instruction table editor starts from what is on disk.
    BtnBackupClick();
    editInstructionTable(instrTable, hostInfo, true, [this] {
        saveInstrTable();
        saveTestProcedures();
    });
    updateUnsavedFlag();
}

void TProcplanFrame::BtnHelpClick()
{
    kv::htmlHelp(kv::programPath("Procplan.CHM"), "procplan.html");
}

void TProcplanFrame::BtnExitClick()
{
    // Save failures are swallowed here because each save has already shown its own box.
    try {
        saveInstrTable();
        saveTestProcedures();
    } catch (...) {
        // The user gets back to the home screen all the same.
    }
    returnToHomeFrame(*this, hostInfo);
}

void TProcplanFrame::BtnRestoreClick()
{
    // Replaces every in-memory edit with the file contents; unlike refreshFrame, it leaves the
    // current row as it was.
    loadModel();
    refreshList();
}

void TProcplanFrame::BtnBackupClick()
{
    saveInstrTable();
    saveTestProcedures();
}

void TProcplanFrame::loadModel()
{
    loadInstrTable();
    loadTestProcedures();
    loadInspectionSequences();
    loadUserTesterSequences();
}

void TProcplanFrame::refreshFrame()
{
    loadModel();
    lstTP->setCurrentRow(-1);
    refreshList();
}

// ---- unsaved data ----

namespace {

bool sameProcedure(const TTestProc &a, const TTestProc &b)
{
    // memcmp covers the whole title and step arrays, including bytes past the terminator and steps
    // after the first 0, so a change anywhere counts as a difference.
    return std::memcmp(a.title, b.title, sizeof a.title) == 0 && a.portBaud == b.portBaud
        && std::memcmp(a.steps, b.steps, sizeof a.steps) == 0;
}

bool sameProcedures(const TEST_PROCEDURE &a, const TEST_PROCEDURE &b)
{
    // The size check must come first: the three-iterator std::equal assumes b is at least as long
    // as a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameProcedure);
}

} // namespace

void TProcplanFrame::rememberSavedProcedures()
{
    // Takes a full copy as the new baseline and drops any earlier failure.
    savedProcedures_ = testProcedures;
    procedureSaveFailed_ = false;
}

bool TProcplanFrame::instructionsChanged() const
{
    return instrTableStore_.unsaved(instrTable);
}

bool TProcplanFrame::proceduresChanged() const
{
    // After a failed write the procedures still count as changed, even when they equal the
    // baseline.
    return procedureSaveFailed_ || !sameProcedures(testProcedures, savedProcedures_);
}

void TProcplanFrame::updateUnsavedFlag()
{
    unsaved_.set(instructionsChanged() || proceduresChanged());
}

// Kept here, beside the comparison it needs: a save after an unreadable file writes only once the
// procedures differ from what stood in for the file.
void TProcplanFrame::saveTestProcedures()
{
    // When mayReplace refuses, the function returns before the flag is recomputed.
    if (!procedureFile_.mayReplace(!sameProcedures(testProcedures, savedProcedures_)))
        return;
    // On failure the baseline stays old, so a later edit back to it still leaves the flag up
    // through procedureSaveFailed_.
    if (!writeTestProcedureFile())
        procedureSaveFailed_ = true;
    else
        rememberSavedProcedures();
    updateUnsavedFlag();
}
