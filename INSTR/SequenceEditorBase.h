#pragma once
// What the two sequence editors share: the modal dialog of one step list (an autosequence's 24 steps
// or a test procedure's 96) with the tester port and baud rate, the grid of available instructions
// (filtered and sorted) and the grid of steps, the buttons that add, remove, clear and move steps,
// the filter and instruction table dialogs, Print, Help and OK.
//
// The editor works on the caller's record and instruction table in place: every step operation and
// every change of port or baud rate changes the record at once; the titles, which each editor lays
// out itself, reach the record only through OK. The caller's save callback runs on OK and before the
// instruction table editor opens.

#include "INSTR/Categories.h"
#include "INSTR/CategoryFile.h"
#include "INSTR/TInstr.h"
#include "INSTR/Tfilter.h"
#include "INSTR/TinstStruct.h"
#include "Platform/HostRecords.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class QComboBox;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;

// Raised when an op-code definition file cannot be read: the dialog is not built.
class TsequenceEditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The texts and sizes that tell the two editors apart.
struct SequenceEditorLayout {
    const char *caption;
    const char *contentsLabel; // over the step grid
    std::array<int, 4> instListWidths;
    std::array<int, 4> asListWidths;
    std::array<const char *, 4> moveHints; // Top, Up, Down, Bottom
    const char *helpFile;                  // beside the program
    const char *helpTopic;
    // Whether a stored port of 7 (no such item) opens as "Port Unused" rather than with no item.
    bool portSevenOpensUnused;
};

class SequenceEditorBase : public QDialog {
    Q_OBJECT

public:
    using SaveCallback = std::function<void()>;

    ~SequenceEditorBase() override;

    // Controls, named as the form names them.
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
    // Where a header cell's caption starts: after the sort arrow's place in the sorted grid's first
    // three columns, and the cell text's own inset.
    int headerTextIndent(int column, bool sortArrows) const;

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

protected:
    // Builds the shared part of the form; the editor adds its title controls and places the labels
    // and lists of port and baud rate.
    SequenceEditorBase(QWidget *owner, const SequenceEditorLayout &layout);

    // Reads the op-code names and the category descriptions, shows the record's port and baud rate
    // and fills both grids. Throws TsequenceEditorError (after its box) when a definition file is
    // unreadable.
    void open(_hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable, std::span<std::uint16_t> steps,
              std::uint16_t *portBaud, SaveCallback save, bool allowSequenceCalls);

    // What each editor decides for itself.
    virtual bool hasRoomFor(std::size_t tableIndex) const = 0;
    virtual void reportFull() = 0;
    virtual void storeTitles() = 0;
    virtual bool recordUnused() const = 0;
    // The record on the current printer: 0, or non-zero after a failure.
    virtual int printRecord() = 0;

    std::span<const std::uint16_t> steps() const { return steps_; }
    std::vector<TInstr> &table() { return *instrTable_; }
    const std::vector<TInstr> &table() const { return *instrTable_; }
    TcategoryMap &categories() { return categoryMap_; }
    bool allowSequenceCalls() const { return allowSequenceCalls_; }

private:
    void buildForm();
    void connectHandlers();
    void sizeLastColumn(QTableWidget *grid);
    void fitColumns(QTableWidget *grid, const std::array<int, 4> &widths, int headerIndent);
    // Both grids paint their cells alike: the selection's colours and the text at the left.
    void drawGridCell(const QTableWidget &grid, QPainter &painter, const QRect &rect, int row, int column,
                      bool selected);
    void loadCategoryDescriptions();
    void applyFilter();
    // Runs a handler; an error it raises ends the handler with the class library's error report.
    template <typename Handler> void guarded(Handler handler);
    // The number of steps before the end of the list.
    int stepCount() const;

    SequenceEditorLayout layout_;
    _hostInfoStruct *hostInfo_ = nullptr;
    std::vector<TInstr> *instrTable_ = nullptr;
    std::span<std::uint16_t> steps_;
    std::uint16_t *portBaud_ = nullptr;
    SaveCallback save_;
    bool allowSequenceCalls_ = false;
    TcategoryMap categoryMap_;
    // Whether the last read of the file succeeded. The destructor writes the map back only after a
    // successful read or when descriptions changed since, so that a failed read never erases the
    // file; a file that is there but could not be read is kept beside itself first.
    bool categoriesRead_ = false;
    CategoryFile categoryFile_;
    TinstMap opCodeNames_;
    Tfilter filter_;
    std::vector<int> shownIndexes_;
    QPixmap sortUpImage_;
    QPixmap sortDownImage_;
};
