#pragma once
// The working screen of the autosequence editor: the analyzer's 18 inspection autosequences on one
// page, the 5 user testers with 12 autosequences each on the other. The frame owns the plug-in's
// model (instruction table, test procedures, user testers, inspection autosequences) and the data
// files behind it; every editor it opens works on that model in place.
//
// The files are written only at the save points (the Edit buttons, the instruction table button,
// an upload, a completed download, the return to the home screen). Between them the frame keeps the
// host's unsaved-data flag set whenever the model differs from what the files hold, so that closing
// the program asks first. A file that held more than the model shows (one that could not be read,
// more records than the fixed counts, bytes past its records) is left as it is by the save points
// until its part of the model changes, and that save keeps it beside itself first.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/InstrTableStore.h"
#include "INSTR/TInstr.h"
#include "Platform/DamagedFileKeeper.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPainter;
class QPoint;
class QPushButton;
class QRect;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "i" to "xxxviii" for 1 to 38; the empty text for any other number.
std::string romanNumeral(int n);

class TAutoSeqEditFrame : public Tkv480Frame {
    Q_OBJECT

public:
    // Loads the model from the data files (missing or corrupt files give warning boxes and
    // defaults, never a failure) and fills list and tree.
    TAutoSeqEditFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    // The bare frame with an empty model: no host records, no files.
    explicit TAutoSeqEditFrame(QWidget *owner);
    ~TAutoSeqEditFrame() override;

    // Reloads every data file; the host calls it right before it shows the frame.
    void refreshFrame() override;

    // 0 the inspection list, 1 the tester tree, 2 both.
    void refreshDisplay(int which);
    void openSequenceEditor(Tautosequence &sequence);

    // Loading and saving; every failure is reported in a box here and never raised.
    void loadInstrTable();
    void loadInspectionSequences();
    void loadUserTesterSequences();
    void loadTestProcedures();
    void saveInstrTable();
    void saveInspectionSequences();
    void saveUserTesterSequences();
    // The sequence editor's save callback: the inspection file and the five tester files.
    void saveSequenceFiles();

    // Marks downloaded entries whose op code has no definition file.
    void validateInstructionOpCodes();

    // Controls, named as the form names them.
    QFrame *Panel1;
    QPushButton *BtnRestore;
    QPushButton *BtnBackup;
    QPushButton *BtnUpload;
    QPushButton *BtnDownload;
    QPushButton *BtnHelp;
    QPushButton *BtnExit;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QLabel *Label1;
    QListWidget *lstIP;
    QPushButton *BtnIPEdit;
    QPushButton *BtnIPClear;
    QPushButton *BtnInstEd;
    QWidget *TabSheet2;
    QLabel *Label2;
    QTreeWidget *LstUTS;
    QPushButton *BtnUTSEdit;
    QPushButton *BtnUTSClear;
    QPushButton *BtnInstEd2;
    QTimer *LstUTSTimer;

    // Handlers.
    void BtnIPEditClick();
    void BtnIPClearClick();
    void lstIPDblClick();
    void BtnUTSEditClick();
    void LstUTSDblClick();
    void BtnUTSClearClick();
    void BtnInstEdClick();
    void BtnUploadClick();
    void BtnDownloadClick();
    void BtnHelpClick();
    void BtnExitClick();
    void BtnRestoreClick();
    void BtnBackupClick();
    void lstIPDrawItem(QPainter &painter, int index, const QRect &rect, bool selected);
    void LstUTSCustomDrawItem(QPainter &painter, QTreeWidgetItem *node, const QRect &rect, bool selected);
    void LstUTSMouseDown(const QPoint &position);
    void LstUTSTimerTimer();
    bool LstUTSExpanding(QTreeWidgetItem *node) const;
    bool LstUTSCollapsing(QTreeWidgetItem *node) const;

    // The model, as the transfers and editors reach it.
    std::vector<TInstr> instrTable;
    TEST_PROCEDURE testProcedures;
    USER_AUTO userTesters;
    INSP_AUTO inspectionSequences;

    _hostInfoStruct *hostInfo = nullptr;
    _hostPathStruct *hostPaths = nullptr;

    // Where the last left press on the tree landed.
    enum HitTest : std::uint16_t { htNowhere = 0, htOnItem = 1, htOnButton = 2 };
    std::uint16_t lastHitTest = htNowhere;

    // Compares the model with what was last read from or written to the files: raises this plug-in's
    // claim on the host's unsaved-data flag while they differ, and lowers it once they agree.
    void updateUnsavedFlag();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void loadModel();
    void buildTesterTree();
    void refreshInspectionList();
    void refreshTesterTree();
    void renameTester(int tester, bool fromEditButton);
    // The sequence of the selected tree node, or null for a tester node or no selection.
    Tautosequence *selectedTesterSequence();
    int selectedTester() const;
    std::string testerNodeText(int tester);
    std::string sequenceNodeText(const Tautosequence &sequence, int number) const;
    // Open the editor (or the rename) of the selected item; false when it could not be opened.
    bool editSelectedProcedure();
    bool editSelectedTreeNode(bool fromEditButton);

    // The model as the files hold it, to know whether anything is unsaved.
    void rememberSavedSequences();
    bool instructionsChanged() const;
    bool sequencesChanged() const;
    bool inspectionChanged() const;
    bool testerChanged(std::size_t tester) const;

    // "Data\mit.dat" and what its last load found there.
    InstrTableStore instrTableStore_;
    USER_AUTO savedUserTesters_;
    INSP_AUTO savedInspectionSequences_;
    // Set by a save that failed, so that the flag stays up until a save succeeds.
    bool inspectionSaveFailed_ = false;
    bool testerSaveFailed_ = false;
    // What the last load of each autosequence file found there.
    kv::DamagedFileKeeper inspectionFile_;
    std::array<kv::DamagedFileKeeper, UserTesterCount> testerFiles_;
    // This plug-in's claim on the host's unsaved-data flag.
    kv::UnsavedData unsaved_;
};
