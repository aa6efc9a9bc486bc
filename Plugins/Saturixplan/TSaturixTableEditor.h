#pragma once
// The Saturix test table editor: the 63 tests of "Data\sin.dat" in a grid (number, type, task) and
// the selected test on the page of its type, with the default task the chosen values make. Two
// modes: view (grid, OK, Edit and Print) and edit (the page, the task, Apply and Cancel).
//
// Opened stand-alone it reads the file itself; opened from the autosequence editor it works on that
// editor's tests and hands them back at the end. Applied changes reach the file when the editor is
// destroyed - but only when it holds the 63 tests of a successful read (its own or its caller's),
// so an editor that could not read the table never writes empty tests over the stored ones.

#include "Plugins/Saturixplan/Tsatinstr.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TkvStringGrid;

class TSaturixTableEditor : public QDialog {
    Q_OBJECT
public:
    // Stand-alone: reads the tests from the file.
    explicit TSaturixTableEditor(QWidget *owner);
    // On a caller's tests; row 1 or more opens that test for editing.
    TSaturixTableEditor(QWidget *owner, std::vector<Tsatinstr> *tests, const int &row);
    // Hands the tests back, saves the settings, writes the file.
    ~TSaturixTableEditor() override;

    void readTestTable();
    void writeTestTable();
    void loadSettings();
    void saveSettings();
    void fillDisplayList();
    void fillGrid();
    void showTest(int row);
    void readSimulation(int row);
    void readSpo2Alarm(int row);
    void readRateAlarm(int row);
    void readSignalAlarm(int row);
    void readMotionAlarm(int row);
    void writeSimulation(int row);
    void writeSpo2Alarm(int row);
    void writeRateAlarm(int row);
    void writeSignalAlarm(int row);
    void writeMotionAlarm(int row);
    void buildSimulationTask(int row);
    void readSimulationTolerances();
    void setEditMode();
    void setViewMode();
    void setDefTaskQuietly(bool checked);
    bool editing() const { return editing_; }

    // Handlers.
    void btnOKClick();
    void sgTestTableClick();
    void sgTestTableDblClick(const QPoint &pos);
    void tbEditClick();
    void btnEditApplyClick();
    void btnEditCancelClick();
    void cbSimChange();
    void cbSpo2Change();
    void cbRateChange();
    void cbSignalChange();
    void cbMotionChange();
    void chkDefTaskClick();
    void btnPrintClick();
    void tbHelpClick();

    std::vector<Tsatinstr> tests;
    std::vector<Tsatinstr> *callerTests = nullptr;
    std::string filePath;
    std::string iniPath;
    bool savedDefTask = false;

    // Controls, named as the form names them.
    QToolBar *tbInstr;
    QToolButton *tbEdit;
    QToolButton *tbPrint;
    QToolButton *tbHelp;
    TkvStringGrid *sgTestTable;
    QTabWidget *pgInstrPanel;
    QWidget *pgSim;
    QWidget *pgSpo2;
    QWidget *pgRate;
    QWidget *pgSignal;
    QWidget *pgMotion;
    QWidget *pgSensor;
    QComboBox *cbSimSpo2;
    QComboBox *cbSimSpo2Tol;
    QComboBox *cbSimRate;
    QComboBox *cbSimRateTol;
    QComboBox *cbSimPulse;
    QComboBox *cbSimMotion;
    QRadioButton *radSpo2Adult;
    QRadioButton *radSpo2Neonate;
    QComboBox *cbSpo2;
    QRadioButton *radRateAdult;
    QRadioButton *radRateNeonate;
    QComboBox *cbRate;
    QRadioButton *radSignalAdult;
    QRadioButton *radSignalNeonate;
    QComboBox *cbSignal;
    QRadioButton *radMotionAdult;
    QRadioButton *radMotionNeonate;
    QComboBox *cbPulse;
    QComboBox *cbMotion;
    QLabel *lblTask;
    QLineEdit *txtTask;
    QCheckBox *chkDefTask;
    QPushButton *btnEditApply;
    QPushButton *btnEditCancel;
    QPushButton *btnOK;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *buildPage(const char *name, const char *heading);
    void connectHandlers();
    void finishConstruction();
    Tsatinstr *testAt(int row);
    int currentType();
    void rebuildDefaultTask();
    void setEditControls(bool editing);
    void showStoredTask(int row);

    std::vector<QWidget *> pageControls_; // the controls and value labels the modes switch
    bool tableValid_ = false;             // holds the 63 tests of a successful read
    bool editing_ = false;
};
