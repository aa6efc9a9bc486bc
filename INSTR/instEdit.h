#pragma once
// The instruction table editor: the modal dialog "Instruction Table" in which the user maintains the
// master instruction table. A grid lists the used entries, filtered and sorted; below it the user
// creates, edits and deletes entries on the parameter panel of their op code, names categories,
// imports instructions from CSV and prints the list. The editor changes the caller's table in place,
// entry by entry; only the category descriptions are written, on OK.
//
// Two further commands, the CSV export and the synchronisation from the analyzer, sit behind buttons
// that are created hidden and never shown; their handlers work when called.

#include "INSTR/Categories.h"
#include "INSTR/CategoryFile.h"
#include "INSTR/TInstr.h"
#include "INSTR/Tfilter.h"
#include "INSTR/TinstStruct.h"
#include "Platform/HostRecords.h"

#include <QDialog>
#include <QPixmap>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;
class TInstrPanel;

// Raised after the "FATAL ERROR" box when an entry or the chosen op code has no parameter panel.
class TinstructionEditorFormException : public std::exception {
public:
    const char *what() const noexcept override { return "TinstructionEditorFormException"; }
};

// Raised when an op-code definition file is unreadable: the editor is not constructed.
class TinstructionDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TinstructionEditorForm : public QDialog {
    Q_OBJECT

public:
    // table: the caller's table of MasterTableSize entries, changed in place. hostInfo: its default
    // port serves the synchronisation. allowSequenceCalls admits op code 'A'.
    // Throws TinstructionDefinitionError or std::ios_base::failure when a definition file cannot be
    // read at all.
    TinstructionEditorForm(QWidget *owner, std::vector<TInstr> *table, _hostInfoStruct *hostInfo,
                           bool allowSequenceCalls);
    // The form designer's constructor, which no caller should use: it says so and builds an editor
    // without definitions and without a table.
    explicit TinstructionEditorForm(QWidget *owner);
    ~TinstructionEditorForm() override;

    // Controls, named as the form names them.
    QTableWidget *instList;
    QPushButton *btnFilter;
    QPushButton *btnEditInst;
    QPushButton *btnNewInst;
    QPushButton *btnDelete;
    QPushButton *btnImport;
    QPushButton *btnPrint;
    QPushButton *btnExport;
    QPushButton *btnSync;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QGroupBox *pnlInst;
    QLabel *lblOp;
    QComboBox *lstOp;
    QLabel *lblCat;
    QComboBox *lstCat;
    QPushButton *btnNewCat;
    QPushButton *btnEditCat;
    QPushButton *btnUpdate;
    QPushButton *btnCancel;

    // Handlers. Those that meet a missing panel show the "FATAL ERROR" box and throw
    // TinstructionEditorFormException; the connections to the controls catch it, so the dialog stays
    // usable.
    void FormShow();
    bool FormCloseQuery();
    void instListClick();
    void instListDblClick(int gridRow);
    void instListMouseDown(int column);
    void instListDrawCell(QPainter &painter, const QRect &rect, int gridRow, int column, bool selected);
    void btnFilterClick();
    void btnEditInstClick();
    void btnNewInstClick();
    void btnDeleteClick();
    void btnImportClick();
    void btnPrintClick();
    void btnExportClick();
    void btnSyncClick();
    void btnHelpClick();
    void btnOkClick();
    void lstOpChange();
    void lstCatChange();
    void btnNewCatClick();
    void btnEditCatClick();
    void btnUpdateClick();
    void btnCancelClick();

    // State the tests and the header read.
    std::uint8_t sortCode() const { return sortCode_; }
    const std::vector<int> &shownIndexes() const { return shownIndexes_; }
    const TcategoryMap &categoryMap() const { return categoryMap_; }
    const TinstMap &opCodeNames() const { return opCodeNames_; }
    TInstrPanel *panel(char opCode) const;
    bool editing() const { return editing_; }
    // The grid row (1 = first entry) that is selected; 0 when none.
    int selectedRow() const;
    // The grid's texts as Windows-1252 bytes, row 0 the header, as the listing prints them.
    std::vector<std::vector<std::string>> gridTexts() const;
    const QPixmap &sortUpImage() const { return sortUpImage_; }
    const QPixmap &sortDownImage() const { return sortDownImage_; }
    void drawHeaderCell(QPainter &painter, const QRect &rect, int column) const;
    // The width a header cell needs for its caption, with the sort arrow's place where it has one.
    int headerCellWidth(int column) const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void placeControls();
    // How much wider than its design the form is, for the parameter panels.
    int widening() const;
    void connectHandlers();
    int loadInstructionDefinitions();
    void fillOpCodeList();
    void fillCategoryList();
    void refreshGrid(int gridRow);
    void showEntry(TInstr &entry);
    void startEditing();
    void setEditMode(bool edit);
    void showEditControls(bool visible);
    void hideAllPanels();
    void disableAllPanels();
    void applyFilter();
    void writeDiagnosticLog() const;
    void sizeColumns();
    [[noreturn]] void fatalInvalidInstruction() const;
    TInstrPanel *panelOrFatal(char opCode) const;
    char selectedOpCode() const;
    char selectedCategory() const;
    char smallestPanelOpCode() const;
    TInstr *selectedEntry();
    std::string cellText(int index, int column);
    template <typename Handler> void guarded(Handler handler);

    std::vector<TInstr> *instrTable = nullptr;
    _hostInfoStruct *hostInfo = nullptr;
    bool allowSequenceCalls = true;
    std::vector<int> shownIndexes_;
    TcategoryMap categoryMap_;
    CategoryFile categoryFile_; // what the last read of the file found, for the save at OK
    Tfilter filter;
    std::map<char, TInstrPanel *, OpCodeLess> panels; // owned through pnlInst
    TinstMap opCodeNames_;
    TsortNumberMap sortNumbers;
    std::map<char, int, OpCodeLess> opComboMap;
    std::map<int, char> revOpComboMap;
    std::uint8_t sortCode_ = 1;
    QPixmap sortUpImage_;
    QPixmap sortDownImage_;
    int panelWidth_ = 0;
    int editRow = 0;
    int savedOpIndex = 0;
    int savedCategoryIndex = 0;
    bool editing_ = false;
    bool refreshing_ = false;
    // The entry as it was when the edit began, and for a new entry its slot and the grid row selected
    // before, so that Cancel puts the table back exactly as it was.
    TInstr savedEntry_;
    int newEntryIndex_ = -1;
    int rowBeforeNew_ = 1;
};
