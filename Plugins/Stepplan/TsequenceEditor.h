#pragma once
// The modal dialog "Autosequence Editor": the two titles, the tester port and baud rate, and the up
// to 24 steps of one autosequence. It works on the caller's record and instruction table in place:
// every step operation and every change of port or baud rate changes the record at once; the titles
// reach it only through OK. The caller's save callback runs on OK and before the instruction table
// editor opens.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"
#include "INSTR/Tautosequence.h"
#include "INSTR/Tfilter.h"
#include "INSTR/TinstStruct.h"
#include "Platform/HostRecords.h"

#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;

// Raised when an op-code definition file cannot be read: the dialog is not built.
class TsequenceEditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TsequenceEditor : public QDialog {
    Q_OBJECT

public:
    using SaveCallback = std::function<void()>;

    // Reads the op-code names and the category descriptions and fills both grids. Throws
    // TsequenceEditorError (after its box) when a definition file is unreadable.
    TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                    Tautosequence *sequence, SaveCallback saveSequences, bool allowSequenceCalls);
    // The form alone: nothing loaded, no record.
    explicit TsequenceEditor(QWidget *owner);
    // Writes the category descriptions back when they were read whole or changed here.
    ~TsequenceEditor() override;

    // Controls, named as the form names them.
    QLineEdit *title1txt;
    QLineEdit *title2txt;
    QComboBox *testerPortlst;
    QComboBox *baudRatelst;
    QTableWidget *instList;
    QTableWidget *asList;
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    QPushButton *btnClear;
    QPushButton *btnTop;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *btnBottom;
    QPushButton *btnFilter;
    QPushButton *btnEditInst;
    QPushButton *btnPrint;
    QPushButton *btnHelp;
    QPushButton *btnOk;

    // Handlers.
    void btnAddClick();
    void btnRemoveClick();
    void btnClearClick();
    void btnTopClick();
    void btnUpClick();
    void btnDownClick();
    void btnBottomClick();
    void btnOkClick();
    void btnHelpClick();
    void btnFilterClick();
    void btnEditInstClick();
    void btnPrintClick();
    void testerPortlstChange();
    void baudRatelstChange();
    void instListMouseDown(int column);
    void instListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected);
    void asListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected);
    void drawHeaderCell(QPainter &painter, const QRect &rect, int column, bool sortArrows, const QTableWidget &grid);

    void loadPortBaud();
    void storePortBaud();
    // Refill one grid and select the given row (1 = the first row below the header).
    void fillInstList(int row);
    void fillAsList(int row);
    // 0 instList, 1 asList, 2 both.
    void refreshGrids(int which, int instRow = 1, int stepRow = 1);
    // alignment 0 left, 1 right, 2 centred; vertically centred in the cell.
    void drawCellText(QPainter &painter, const QString &text, int alignment, const QRect &rect);
    void loadSortImages();
    int loadInstructionNames();
    static int readInstructionName(const std::string &path, TinstStruct &entry);

    // State the tests read.
    std::uint8_t sortCode = 1;
    const std::vector<int> &shownIndexes() const { return shownIndexes_; }
    const TcategoryMap &categoryMap() const { return categoryMap_; }
    const TinstMap &opCodeNames() const { return opCodeNames_; }
    // The selected grid row (1 = the first row below the header); 0 when nothing is selected.
    int selectedInstRow() const;
    int selectedStepRow() const;

private:
    void buildForm();
    void connectHandlers();
    void sizeLastColumn(QTableWidget *grid);
    // Both grids paint their cells alike: the selection's colours and the text at the left.
    void drawGridCell(const QTableWidget &grid, QPainter &painter, const QRect &rect, int row, int column,
                      bool selected);
    void loadCategoryDescriptions();
    void applyFilter();
    // Runs a handler; an error it raises ends the handler with the class library's error report.
    template <typename Handler> void guarded(Handler handler);
    // The number of steps before the end of the list.
    int stepCount() const;

    _hostInfoStruct *hostInfo_ = nullptr;
    std::vector<TInstr> *instrTable_ = nullptr;
    Tautosequence *sequence_ = nullptr;
    SaveCallback saveSequences_;
    bool allowSequenceCalls_ = false;
    TcategoryMap categoryMap_;
    // Whether the last read of the file succeeded, and what the map held after it. The destructor
    // writes the map back only after a successful read or when descriptions changed since, so that
    // a failed read never erases the file.
    bool categoriesRead_ = false;
    TcategoryMap categoriesAsRead_;
    TinstMap opCodeNames_;
    Tfilter filter_;
    std::vector<int> shownIndexes_;
    QPixmap sortUpImage_;
    QPixmap sortDownImage_;
};
