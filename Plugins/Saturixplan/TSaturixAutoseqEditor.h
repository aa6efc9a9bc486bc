#pragma once
// The Saturix autosequence editor: one of the twelve autosequences of the Saturix frame, edited in
// a working copy. The left grid lists the 63 tests of "Data\sin.dat", the right grid the sequence's
// test steps (at most 23); the top panel chooses how the pulse oximeter under test is set up:
//   Automatic  the analyzer sets it up with entry n of "Data\sin.dat" (step word 0 = 0x8001 + n);
//              firmware and model come from the data files "Data\SaturixVero*.dat", and the titles
//              are the model's make and model;
//   Manual     no set-up entry (step word 0 = 0x8001); the user types the two titles.
// OK writes the steps and titles into the working copy, in Automatic mode rewrites entry n of
// "Data\sin.dat" (44 bytes, nothing else), and hands the 92 bytes back to the frame's record.
// Cancel and the close box write nothing. Window placement and grid layouts are kept in
// "saturixplan.ini" whichever way the form closes.

#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"
#include "Plugins/Perfuvaplan/TesterStepList.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"
#include "Plugins/Saturixplan/Tsatinstr.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;
class TkvStringGrid;
class TesterDropBar;

class TSaturixAutoseqEditor : public QDialog {
    Q_OBJECT
public:
    enum PulseOxMode { Automatic = 0, Manual = 1 };
    static constexpr int MaxSteps = 23;

    // Members only, for the form framework.
    explicit TSaturixAutoseqEditor(QWidget *owner);
    // The editor of record, sequence number *sequenceNumber (1 to 12).
    TSaturixAutoseqEditor(QWidget *owner, Tsatautoseq *record, const int *sequenceNumber);
    // Saves the settings.
    ~TSaturixAutoseqEditor() override;

    void loadSettings();
    void saveSettings();
    void loadInstrTable();
    void writeSetupInstr();
    void loadSteps();
    void storeSteps();
    void showTitles();
    void storeTitles();
    void fillFirmwareList();
    void fillPulseOxList();

    // The grids.
    void resetInstrDispLst();
    void resetAutoSeqDispLst();
    void fillInstrGrid();
    void fillAutoSeqGrid();
    void insertSteps(TkvStringGrid &source, int row);
    void moveSteps(TkvStringGrid &grid, int row);
    void removeSteps(TkvStringGrid &grid);

    // Handlers.
    void btnOKClick();
    void btnCancelClick();
    void radPulseOxClick();
    void cbTesterPortChange();
    void cbFirmwareChange();
    void tbHelpClick();
    void tbAddClick();
    void tbDeleteClick();
    void tbPrintClick();
    void tbEditInstrClick();
    void sgInstrDblClick(const QPoint &pos);
    void sgAutoSeqKeyDown(int key);
    // A mouse move over a grid's cells (viewport position) with these buttons down.
    void sgInstrMouseMove(const QPoint &pos, Qt::MouseButtons buttons);
    void sgAutoSeqMouseMove(const QPoint &pos, Qt::MouseButtons buttons);
    // Whether a drop from source at pos (step grid viewport) is accepted; moves the drop bar.
    bool sgAutoSeqDragOver(QObject *source, const QPoint &pos);
    void sgAutoSeqDragDrop(QObject *source, const QPoint &pos);
    void sgAutoSeqEndDrag();
    void sgInstrEndDrag();

    int pulseOxMode() const;
    // The printout's titles: the chosen model's make and model in full (Automatic) or the edits as
    // typed (Manual). False in Automatic mode with no model chosen.
    bool printTitles(std::string &title1, std::string &title2) const;

    // Starts the drag of a grid's selection and returns when it has ended; tests replace it, as the
    // platform's drag loop waits for the user.
    std::function<void(TkvStringGrid &source)> startDrag;

    Tsatautoseq workRecord;
    Tsatautoseq *seqRecord = nullptr;
    int seqNumber = 0;
    std::vector<Tsatinstr> tests;
    Tsatinstr setupInstr;
    testersteps::StepList steps;
    std::string instrFileName;
    std::string iniFileName;
    std::vector<std::string> firmwareFiles;
    std::vector<std::string> pulseOxTitles;
    std::vector<std::string> pulseOxCodes;
    int dropRow = -1;
    // Which data file each firmware item stands for.
    std::vector<FirmwareItem> firmwareItemFiles;

    // Controls, named as the form names them.
    QGroupBox *radPulseOx;
    QButtonGroup *radPulseOxItems;
    QRadioButton *radAutomatic;
    QRadioButton *radManual;
    QGroupBox *grpTesterPort;
    QComboBox *cbTesterPort;
    QTabWidget *pgTitle;
    QWidget *pgAutomatic;
    QWidget *pgManual;
    QComboBox *cbFirmware;
    QComboBox *cbPulseOx;
    QLineEdit *txtTitle1;
    QLineEdit *txtTitle2;
    QSplitter *splitter;
    QFrame *PanelLeft;
    QFrame *PanelRight;
    TkvStringGrid *sgInstr;
    TkvStringGrid *sgAutoSeq;
    QToolButton *tbEditInstr;
    QToolButton *tbInstrHelp;
    QToolButton *tbAdd;
    QToolButton *tbDelete;
    QToolButton *tbPrint;
    QToolButton *tbAutoSeqHelp;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void setMode(int mode);
    bool pulseOxChosen() const;
    void refuseWithoutPulseOx() const;
    // The step grid rebuilt from steps, with these rows selected and the first of them current.
    void showSteps(const std::vector<int> &selectedRows);
    std::vector<unsigned> selectedTests() const;
    std::vector<int> selectedSteps() const;
    void gridMouseMove(TkvStringGrid &grid, const QPoint &pos, Qt::MouseButtons buttons);
    void setDropRow(int row);
    // The form at least as large as its controls now need.
    void growToFit();
    void openTableEditor(int row);
    void runDrag(TkvStringGrid &source);

    TesterDropBar *dropBar_ = nullptr;
    bool built_ = false;
};
