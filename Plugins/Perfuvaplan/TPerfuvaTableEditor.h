#pragma once
// The Perfuva test table editor: the 50 tests of the Perfuva test table in a grid and one test at a
// time in an edit panel with a page per kind of test (Rate and Volume, PCA, Occlusion). It computes
// the limits from a tolerance and the test time from rate and volume, converts pressure units,
// checks every entry against its range, and writes the table back when it closes.
//
// Opened from the list frame it reads "Data\pfv.dat" itself; opened from the autosequence editor it
// works on that editor's tests and hands them back when it closes. Closing writes the tests only
// when the form holds a whole table (a successful read, or the caller's 50 tests): a form that could
// not read the table writes nothing and leaves the caller's list as it was. The five head slots of
// the file are never written; slots 105-119 are written empty.

#include "Plugins/Perfuvaplan/TPerInstr.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TkvStringGrid;
struct GridListing;

class TPerfuvaTableEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int TestCount = 50;
    static constexpr std::size_t TableOffset = 220;  // after the five head slots
    static constexpr std::size_t WrittenSlots = 115; // slots 5 to 119
    static constexpr std::size_t SlotSize = 44;

    // From the list frame: the tests of the table file.
    explicit TPerfuvaTableEditor(QWidget *owner);
    // From the autosequence editor: its tests, opened in edit mode on testNumber (1-based) when it
    // is not 0.
    TPerfuvaTableEditor(QWidget *owner, std::vector<TPerInstr> *callerTests, int testNumber);
    ~TPerfuvaTableEditor() override;

    // Number texts as the grid and the limit labels show them.
    static std::string formatDisplay(const std::string &text, bool whole);
    // The 5,060 bytes of slots 5 to 119 for a list of tests.
    static std::vector<std::uint8_t> tableImage(const std::vector<TPerInstr> &tests);
    // The pressure factor from one unit to another (0 psi, 1 mmHg, 2 bar).
    static double unitFactor(int from, int to);

    bool loadTable();
    // True when the file was written.
    bool writeTable();
    void fillGrid();
    void showTest(int row);
    void enterEditMode();
    void leaveEditMode();
    bool editing() const;
    void computeTestTime();
    void computeLimits();
    // The edit's text against a range; its box and false when it is no number or outside.
    bool checkRange(QLineEdit *edit, double min, double max);
    bool validatePage();
    void formatPressureEdit();
    void applyTest();
    void fillListing(GridListing &listing) const;

    // Handlers, named as the form names them.
    void sgTestTableClick();
    void sgTestTableDblClick();
    void tbEditClick();
    void tbPrintClick();
    void tbHelpClick();
    void btnApplyClick();
    void btnCancelClick();
    void btnOKClick();
    void cbTestTypeChange();
    void cbRateTolChange();
    void cbOccUnitsChange();
    void txtRateExit();
    void txtPCAExit();
    void txtOccExit();
    void txtTestTimeExit(QLineEdit *edit);
    void rateKeyDown();
    void PCAKeyDown();
    void txtOccKeyDown();
    void txTestTimeKeyDown(QLineEdit *edit);
    void cbKeyDown();

    const std::vector<TPerInstr> &tests() const { return tests_; }
    bool holdsTable() const { return holdsTable_; }
    int currentUnit() const { return currentUnit_; }

    // Controls, named as the form names them.
    QToolBar *tbInstr;
    QToolButton *tbEdit;
    QToolButton *tbPrint;
    QToolButton *tbHelp;
    TkvStringGrid *sgTestTable;
    QLabel *lblTestNumber;
    QComboBox *cbTestType;
    QComboBox *cbChannels;
    QStackedWidget *pgInstrPanel;
    QWidget *pgRate;
    QWidget *pgPCA;
    QWidget *pgOcc;
    QWidget *pgNone;
    QLineEdit *txtRateRate;
    QLineEdit *txtRateVTBI;
    QLineEdit *txtRateTestTime;
    QComboBox *cbRateTol;
    QLabel *lblRateLower;
    QLabel *lblRateUpper;
    QLineEdit *txtVol;
    QLineEdit *txtLockout;
    QLineEdit *txtPCATestTime;
    QComboBox *cbPCATol;
    QLabel *lblPCALower;
    QLabel *lblPCAUpper;
    QLineEdit *txtOccRate;
    QLineEdit *txtOccVTBI;
    QComboBox *cbOccTestTime;
    QLineEdit *txtOccPressure;
    QComboBox *cbOccUnits;
    QPushButton *btnApply;
    QPushButton *btnCancel;
    QPushButton *btnOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *buildRatePage();
    QWidget *buildPCAPage();
    QWidget *buildOccPage();
    void connectHandlers();
    void setUp();
    void loadSettings();
    void saveSettings();
    int selectedType() const;
    int currentIndex() const;
    void showPage(int type);
    void loadDefaults(int type);
    void showStored(const TPerInstr &test);

    std::vector<TPerInstr> tests_;
    std::vector<TPerInstr> *callerTests_ = nullptr;
    bool holdsTable_ = false;
    int currentUnit_ = 0;
    std::string unitSuffix_ = " ml/h";
    bool checking_ = false;
    std::string tablePath_;
    std::string settingsPath_;
};
