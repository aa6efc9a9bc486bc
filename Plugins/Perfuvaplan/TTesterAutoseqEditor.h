#pragma once
// The tester autosequence editor: one autosequence of a tester instrument - two title lines, the
// tester port and the ordered steps taken from the tester's test table. The test table is on the
// left (filtered and sortable), the steps on the right; tests are added, moved and removed by
// toolbar, keyboard and drag and drop. All edits touch a working copy; OK writes it over the
// caller's record, Cancel leaves the record alone. The window placement, the panel split, the filter
// and both grids' layouts are saved however the form is left.
//
// A tester plug-in derives its editor from this class: the TesterEditorLayout holds its texts,
// columns and limits; the virtual functions below read its test table and step words and give the
// cells of its rows. See Plugins/Perfuvaplan/README.md.

#include "Plugins/Perfuvaplan/TesterInstrument.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"
#include "Plugins/Perfuvaplan/TesterRecordBytes.h"
#include "Plugins/Perfuvaplan/TesterStepList.h"

#include "Components/kvcomp/TkvSort.h"

#include <QDialog>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;
class TesterDropBar;
class TkvStringGrid;

struct TesterEditorLayout {
    std::string formName;          // object name and settings section: "PerfuvaAutoseqEditor"
    std::string caption;           // "Perfuva Autosequence Editor"
    std::string tablePanelCaption; // "Perfuva Test Table"
    std::string stepPanelCaption = "Autosequence Test Steps";
    std::string editTestName = "tbEditTest", editTestCaption = "Edit Test";
    std::string addName = "tbAddTest", addCaption = "Add Test";
    std::string removeName = "tbDeleteTest", removeCaption = "Delete Test";
    std::string filterHint;        // empty: none
    std::vector<std::string> filterItems; // "All" first
    std::vector<std::string> testColumns; // sgInstr, "Test No." first
    std::vector<std::string> stepColumns; // sgAutoSeq, "Step" first
    // The steps begin with a head step and end with a closing step that never move, are never
    // removed and stand around every insert (Perfuva's channel head and closing slot).
    bool fixedEnds = false;
    bool hasChannels = false;      // the "Channels" group, 1 to 4
    std::size_t maxSteps = 24;     // rows the step list may hold, fixed ends included
    std::string printHeading;      // "KV480 Perfuva Autosequence #"
    std::string helpTopic = "Stepplan.html";
    // The grids widen a column too narrow for its texts whenever they are filled, and the form's
    // default width grows until both panels show their columns whole. Off: the columns keep the
    // widths the settings (or the derived editor) give them and the default width is 795.
    bool fitColumnsToTexts = false;
    std::string defaultTitle1, defaultTitle2; // shown until the record's titles replace them
};

class TTesterAutoseqEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 590;
    static constexpr int DefaultWidth = 795;

    // record is the caller's record, written only by OK; sequenceNumber is 1-based. Nothing is read
    // until initialise(), which the derived constructor calls once its own members exist.
    TTesterAutoseqEditor(QWidget *owner, const TesterInstrument &instrument, TesterEditorLayout layout,
                         TesterRecord *record, int sequenceNumber);
    ~TTesterAutoseqEditor() override;

    // Handlers, named as the form names them.
    void btnOKClick();
    void btnCancelClick();
    void cbFilterTypeChange();
    void tbAddTestClick();
    void tbDeleteTestClick();
    void tbEditTestClick();
    void tbPrintClick();
    void tbHelpClick();
    void sgInstrDblClick();
    void sgInstrHeaderClick(int col);
    // Delete in the step grid.
    void sgAutoSeqKeyDown();
    // Whether a drop from source at a viewport point of the step grid is accepted (marking its row).
    bool sgAutoSeqDragOver(QObject *source, const QPoint &point);
    void sgAutoSeqDragDrop(QObject *source, const QPoint &point);
    void sgAutoSeqEndDrag();
    void sgInstrEndDrag();
    // Whether the mouse at a viewport point of a grid, with the left button held since its press,
    // has gone far enough to start a drag.
    bool dragWanted(TkvStringGrid *grid, const QPoint &point) const;

    // The list operations on the step grid's selection.
    void insertSteps(TkvStringGrid *source, int row);
    void moveSteps(int dropRow);
    void removeSteps();

    // Grid filling.
    void resetInstrDispLst();
    void resetAutoSeqDispLst();
    void filterInstrs();
    void sortInstrs();
    void fillInstrGrid();
    void fillAutoSeqGrid();

    // The print's lines and top block, for the print and its tests.
    void fillListing(GridListing &listing) const;

    void loadSettings();
    void saveSettings();
    // True when the test table could be read.
    bool loadInstrTable();

    const TesterRecord &workRecord() const { return workRecord_; }
    const testersteps::StepList &steps() const { return steps_; }
    int dropRow() const;
    const TesterEditorLayout &editorLayout() const { return layout_; }

    // Controls, named as the form names them.
    QLineEdit *txtTitle1;
    QLineEdit *txtTitle2;
    QGroupBox *gbTesterPort;
    QComboBox *cbTesterPort;
    QGroupBox *gbChannels = nullptr;
    QComboBox *cbChannels = nullptr;
    QWidget *PanelLeft;
    QSplitter *Splitter1;
    QToolBar *tbInstr;
    QToolButton *tbEditTest;
    QToolButton *tbHelp1;
    QComboBox *cbFilterType;
    TkvStringGrid *sgInstr;
    QToolBar *tbAutoSeq;
    QToolButton *tbAddTest;
    QToolButton *tbDeleteTest;
    QToolButton *tbPrint;
    QToolButton *tbHelp2;
    TkvStringGrid *sgAutoSeq;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    // Reads the table and the record and fills the form; the derived constructor's last step.
    void initialise();

    // The tester's test table: its bytes (zero-filled to the table size) into the derived list;
    // clearTable empties it when the file cannot be read.
    virtual void takeTable(const std::vector<std::uint8_t> &image) = 0;
    virtual void clearTable() = 0;
    virtual int testCount() const = 0;
    virtual QStringList testCells(int index) const = 0;
    virtual std::string testHint(int index) const = 0;
    // Whether the filter entry (0 = "All") shows the test.
    virtual bool testShown(int index, int filterIndex) const = 0;
    // The sort item of a test for a column; false for a column that does not sort.
    virtual bool sortItem(int col, int index, TkvSort &item, TkvSortLess &less) const = 0;
    // The cells and hint of the step at a position.
    virtual QStringList stepCells(int position) const = 0;
    virtual std::string stepHint(int position) const = 0;
    // The step list from and to the working record's step words.
    virtual void loadSteps() = 0;
    virtual void storeSteps() = 0;
    // Opens the tester's table editor on the form's tests at a 1-based test number (0: none).
    virtual void editTests(int testNumber) = 0;
    // The titles and the tester port into the form and back into the working record.
    virtual void showTitles();
    virtual void storeTitles();
    // The print's lines from line 2 on: titles and port, and what else the tester prints.
    virtual std::vector<std::string> printHeadLines() const;
    // The channel list changed (testers with channels).
    virtual void channelsChanged() {}

    // The working record as the tester's record class (its `bytes` array), and a changed copy of it
    // back into the working record.
    template <class Record> Record workRecordAs() const { return recordOfBytes<Record>(workRecord_); }
    template <class Record> void keepWorkRecord(const Record &record)
    {
        std::copy_n(record.bytes.begin(), std::min(workRecord_.size(), record.bytes.size()), workRecord_.begin());
    }

    // sortItem for a column that sorts by a number, or by a text, of the test at index; true.
    static bool sortByNumber(double key, int index, TkvSort &item, TkvSortLess &less);
    static bool sortByText(const std::string &key, int index, TkvSort &item, TkvSortLess &less);

    TesterInstrument instrument_;
    TesterEditorLayout layout_;
    TesterRecord workRecord_;
    TesterRecord *callerRecord_;
    int sequenceNumber_;
    testersteps::StepList steps_;
    bool tableRead_ = false;

    std::string tablePath_;
    std::string autoSeqPath_;
    std::string settingsPath_;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void mouseMove(TkvStringGrid *grid, QMouseEvent *event);
    void startDrag(TkvStringGrid *grid);
    std::vector<unsigned> selectedTests() const;
    std::vector<int> selectedSteps() const;
    int targetRow(const QPoint &point) const;
    bool endsSelected() const;
    void selectCurrentRow(TkvStringGrid *grid);
    void showRows(TkvStringGrid *grid, int current, const std::vector<int> &selected);

    TesterDropBar *dropBar_;
};
