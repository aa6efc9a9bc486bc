#pragma once
// The working screen of the test procedure editor: the analyzer's 500 test procedures in one list,
// opened one at a time in the sequence editor. The frame owns the plug-in's model (instruction
// table, test procedures, user testers, inspection autosequences) and the two files it writes,
// "Data\mit.dat" and "Data\testProc.asq"; the autosequence files are only read, so that an upload
// can send them.
//
// The files are written only at the save points (Edit Procedure, the instruction table button, an
// upload, a completed download, the return to the home screen, and the editor's OK). Between them
// the frame keeps its claim on the host's unsaved-data flag up whenever the model differs from
// what the files hold, so that closing the program asks first.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/InstrTableStore.h"
#include "INSTR/TInstr.h"
#include "Platform/DamagedFileKeeper.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"

#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

class TProcplanFrame : public Tkv480Frame {
    Q_OBJECT

public:
    // Loads the model from the data files (missing or corrupt files give warning boxes and
    // defaults, never a failure) and fills the list with its first line selected.
    TProcplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    // The bare frame with an empty model: no host records, no files.
    explicit TProcplanFrame(QWidget *owner);
    ~TProcplanFrame() override;

    // Reloads every data file; the host calls it right before it shows the frame.
    void refreshFrame() override;

    void refreshList();
    void editProcedure(TTestProc *procedure);
    // The sequence editor's save callback: the test procedures.
    void onEditorSave();

    // Loading and saving; every failure is reported in a box here and never raised.
    void loadInstrTable();
    void loadTestProcedures();
    void loadInspectionSequences();
    void loadUserTesterSequences();
    void saveInstrTable();
    void saveTestProcedures();

    // Marks downloaded entries whose op code has no definition file.
    void validateInstructionOpCodes();

    // Controls, named as the form names them.
    QLabel *Label1;
    QListWidget *lstTP;
    QPushButton *BtnTPEdit;
    QPushButton *BtnTPClear;
    QPushButton *BtnInstEd;
    QFrame *Panel1;
    QPushButton *BtnRestore;
    QPushButton *BtnBackup;
    QPushButton *BtnUpload;
    QPushButton *BtnDownload;
    QPushButton *BtnHelp;
    QPushButton *BtnExit;

    // Handlers.
    void BtnTPEditClick();
    void lstTPDblClick();
    void BtnTPClearClick();
    void BtnInstEdClick();
    void BtnRestoreClick();
    void BtnBackupClick();
    void BtnUploadClick();
    void BtnDownloadClick();
    void BtnHelpClick();
    void BtnExitClick();
    void lstTPDrawItem(QPainter &painter, int index, const QRect &rect, bool selected);

    // The model, as the transfers and editors reach it.
    std::vector<TInstr> instrTable;
    TEST_PROCEDURE testProcedures;
    USER_AUTO userTesters;
    INSP_AUTO inspectionSequences;

    _hostInfoStruct *hostInfo = nullptr;
    _hostPathStruct *hostPaths = nullptr;

    // Compares the model with what was last read from or written to the files: raises this plug-in's
    // claim on the host's unsaved-data flag while they differ, and lowers it once they agree.
    void updateUnsavedFlag();

private:
    void buildForm();
    void connectHandlers();
    void loadModel();
    // Opens the editor on the selected procedure; false when it could not be opened.
    bool editSelectedProcedure();
    // Writes "Data\testProc.asq" from the procedures; false after a failure, which it has shown.
    bool writeTestProcedureFile();
    void rememberSavedProcedures();
    bool instructionsChanged() const;
    bool proceduresChanged() const;

    // "Data\mit.dat" and what its last load found there.
    InstrTableStore instrTableStore_;
    TEST_PROCEDURE savedProcedures_;
    // Damaged after a load that found "Data\testProc.asq" but could not read it whole (unreadable, or
    // more than the analyzer's 500 procedures, or bytes past them): the file is kept until the
    // procedures change, so that a passing read failure does not wipe the user's procedures, and the
    // save after a change keeps it beside itself first.
    kv::DamagedFileKeeper procedureFile_;
    // Set by a save that failed, so that the flag stays up until a save succeeds.
    bool procedureSaveFailed_ = false;
    // This plug-in's claim on the host's unsaved-data flag.
    kv::UnsavedData unsaved_;
};
