#pragma once
// The Defira test table editor: the 147 tests of "Data\dfx.dat" in a grid, one test at a time on the
// page of its type. A test keeps the type the analyzer gave it; only its parameters change, written
// back into its code letters and command text. Tests 1 to 7 are never edited.
//
// Opened from the frame it reads and writes the table file itself; opened from the autosequence
// editor it works on that editor's copy of the table, positioned on one test, and hands the tests
// back when it closes. At closing it writes the 147 tests and three cleared records over the start
// of the table file - but only when it holds the 147 tests of a successful read (the file's writer
// takes nothing else), so a table that could not be read is never overwritten with cleared records.

#include "Plugins/Defiraplan/TDefInstr.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TkvStringGrid;
struct GridListing;

class TDefiraTableEditor : public QDialog {
    Q_OBJECT
public:
    // Pages of pgInstrPanel, in test type order; NoTypePage shows nothing.
    enum { NoTypePage = TDefInstr::NoType };

    // Reads the table file itself.
    explicit TDefiraTableEditor(QWidget *owner);
    // Works on the caller's tests; a test number above 7 opens that test in edit mode.
    TDefiraTableEditor(QWidget *owner, std::vector<TDefInstr> *callerTests, const int *testNumber);
    ~TDefiraTableEditor() override;

    // Handlers, named as the form names them.
    void sgTestTableClick();
    void sgTestTableDblClick();
    void tbEditClick();
    void btnApplyClick();
    void btnCancelClick();
    void btnOKClick();
    void cbEnergyWaveChange();
    void cbChargeWaveChange();
    void cbCardioWaveBankChange();
    void cbRefrWaveBankChange();
    void cbSensWaveBankChange();
    void txtEnergyExit(QLineEdit *edit);
    void txtEnergyEnergyKeyUp();
    void txtCardioEnergyKeyUp();
    void txtPulseCurrentExit();
    void txtPulseRateExit();
    void txtRefrLimitExit(QLineEdit *edit);
    void txtSensLimitExit();
    void tbPrintClick();
    void tbHelpClick();

    // The checks: false after their message ("Invalid data entered").
    bool checkIntRange(QLineEdit *edit, int low, int high);
    bool checkRealRange(QLineEdit *edit, double low, double high);
    bool checkLowerUpper(QLineEdit *lower, QLineEdit *upper);
    // A number as the command texts take it: blanks trimmed, everything from the first '.' dropped,
    // leading zeros dropped while more than one character remains.
    static std::string normalised(const std::string &text);

    const std::vector<TDefInstr> &tests() const { return tests_; }
    bool editing() const { return editing_; }
    // The data index of the grid's current row, -1 for none.
    int currentTest() const;
    // The print's top block and rows.
    void fillListing(GridListing &listing) const;

    // Controls, named as the form names them.
    QToolBar *tbTable;
    QToolButton *tbEdit;
    QToolButton *tbPrint;
    QToolButton *tbHelp;
    TkvStringGrid *sgTestTable;
    QLabel *lblTestNum;
    QStackedWidget *pgInstrPanel;
    QPushButton *btnApply;
    QPushButton *btnCancel;
    QPushButton *btnOK;

    QLineEdit *txtPromptTask;
    QComboBox *cbEnergyWave, *cbEnergyScale, *cbEnergyTrigger, *cbEnergyTimer, *cbEnergyTol, *cbEnergyRange;
    QLineEdit *txtEnergyEnergy;
    QComboBox *cbChargeTol, *cbChargeTrigger, *cbChargeTimer, *cbChargeWave, *cbChargeScale;
    QSpinBox *spinChargeTime;
    QLineEdit *txtChargeEnergy;
    QComboBox *cbCardioSync, *cbCardioWave, *cbCardioScale, *cbCardioWaveBank, *cbCardioTimer, *cbCardioTol,
        *cbCardioRange;
    QLineEdit *txtCardioEnergy;
    QComboBox *cbPulseMethod, *cbPulseRateTol, *cbPulseCurrentTol;
    QLineEdit *txtPulseCurrent, *txtPulseRate;
    QSpinBox *spinPacerLoad;
    QComboBox *cbRefrWaveBank, *cbRefrWave, *cbRefrScale;
    QLineEdit *txtRefrLower, *txtRefrUpper;
    QComboBox *cbNoise;
    QComboBox *cbSensWaveBank, *cbSensWave;
    QLineEdit *txtSensLimit;
    QComboBox *cbAEDScale, *cbAEDType, *cbAEDWave, *cbAEDShock;
    QLineEdit *txtAEDType, *txtAEDWave, *txtAEDShock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *buildPromptPage();
    QWidget *buildEnergyPage();
    QWidget *buildChargePage();
    QWidget *buildCardioPage();
    QWidget *buildPulsePage();
    QWidget *buildLoadPage();
    QWidget *buildRefrPage();
    QWidget *buildNoisePage();
    QWidget *buildSensPage();
    QWidget *buildAedPage();
    QComboBox *makeList(const char *name, const std::vector<std::string> &items, bool edit = true);
    QLineEdit *makeEdit(const char *name, const char *hint, bool edit = true);
    QSpinBox *makeSpin(const char *name, int low, int high, int step);
    void connectHandlers();

    void loadTable();
    void saveTable();
    void loadSettings();
    void saveSettings();
    void setupGrid();
    void fillGrid();
    void showTest();
    void showRecord(TDefInstr &test);
    void applyRecord(TDefInstr &test);
    bool checkPage();
    void editMode();
    void viewMode();
    void moveToRow(int row);
    // Below 30 J the range is the user's; from 30 J on it is High and locked.
    void autoRange(QLineEdit *energy, QComboBox *range);
    void enableRange(QLineEdit *energy, QComboBox *range);
    void fillPacerWaves(QComboBox *list, int bank, bool refractory);

    std::string tablePath_;
    std::string settingsPath_;
    std::vector<TDefInstr> tests_;
    std::vector<TDefInstr> *callerTests_ = nullptr;
    bool editing_ = false;
    std::vector<QWidget *> editControls_;
    std::vector<QWidget *> spins_;
};
