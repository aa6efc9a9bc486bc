// The Saturix autosequence editor offscreen on a real "Data\sin.dat" and the pulse oximeter fixture
// files: modes, titles, firmware and model lists, OK and Cancel, the step grids, settings, printing.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Perfuvaplan/TesterDropBar.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/UnreadableFile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace saturixtest;

namespace {

// The OK and the Print refusals in automatic mode without a model both show this text.
const char *const NoPulseOx = "No pulse oximeter is selected.\nSelect one or choose Manual.";

// Each test gets a fresh temporary folder from EditorTest, with the generated table in
// Data/sin.dat. record and sequence are fixture members, so the pointers open() hands to an editor
// stay valid for the whole test.
class AutoseqEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        table = testTable();
        // table keeps the written bytes so a test can compare the file afterwards and prove an
        // action wrote nothing, or only one entry.
        writeFile("Data/sin.dat", table);
    }

    // Sets the sequence number first, because the editor is given it by pointer. Calling open
    // again while an editor is still alive gives a second editor on the same record, which is how
    // the reopen checks work.
    std::unique_ptr<TSaturixAutoseqEditor> open(int n = 1)
    {
        sequence = n;
        auto editor = std::make_unique<TSaturixAutoseqEditor>(nullptr, &record, &sequence);
        editor->show();
        return editor;
    }

    // Row 0 is the header, so values start at row 1. An empty sequence still returns its one blank
    // row.
    static std::vector<std::string> column(const TkvStringGrid &grid, int col)
    {
        std::vector<std::string> cells;
        for (int row = 1; row < grid.RowCount(); ++row)
            cells.push_back(grid.Cells(col, row).toStdString());
        return cells;
    }

    static std::vector<int> selectedRows(const TkvStringGrid &grid)
    {
        std::vector<int> rows;
        for (int row = 1; row < grid.RowCount(); ++row)
            if (grid.isRowSelected(row))
                rows.push_back(row);
        return rows;
    }

    // Clears first, so a selection left by an earlier step never adds to the rows given.
    static void selectOnly(TkvStringGrid &grid, std::initializer_list<int> rows)
    {
        grid.deselectAll();
        for (const int row : rows)
            grid.selectRow(row);
    }

    // Takes the same path as the add button: rows of the test grid are selected, then tbAddClick
    // copies them into the steps.
    static void addTests(TSaturixAutoseqEditor &editor, std::initializer_list<int> rows)
    {
        selectOnly(*editor.sgInstr, rows);
        editor.tbAddClick();
    }

    // The centre of a row's first cell, which is the point the drag, drop and hint checks aim at.
    static QPoint cellPoint(const TkvStringGrid &grid, int row)
    {
        return grid.CellRect(0, row).center();
    }

    static void chooseManual(TSaturixAutoseqEditor &editor, bool manual)
    {
        (manual ? editor.radManual : editor.radAutomatic)->click();
    }

    std::string table;
    // The record the editor edits; tests read it after OK, Cancel or close to see what reached the
    // frame.
    Tsatautoseq record;
    int sequence = 1;
};

} // namespace

// open(4) makes entry 4 of the table the setup instruction, while the test grid lists the 63 tests
// under its header, unsorted.
TEST_F(AutoseqEditorTest, ADefaultRecordOpensManualWithPort1AndNoSteps)
{
    auto editor = open(4);
    EXPECT_EQ("Saturix Autosequence Editor - Autosequence No. 4", editor->windowTitle().toStdString());
    EXPECT_TRUE(editor->radManual->isChecked());
    EXPECT_EQ(editor->pgManual, editor->pgTitle->currentWidget());
    EXPECT_TRUE(editor->txtTitle1->text().isEmpty());
    EXPECT_EQ(0, editor->cbTesterPort->currentIndex());
    EXPECT_TRUE(editor->steps.empty());
    EXPECT_EQ(2, editor->sgAutoSeq->RowCount()) << "one blank row under the header";
    EXPECT_EQ(64, editor->sgInstr->RowCount());
    EXPECT_EQ("TEST 63", editor->sgInstr->Cells(2, 63).toStdString());
    EXPECT_EQ("Simulation", editor->sgInstr->Cells(1, 1).toStdString());
    EXPECT_EQ(-1, editor->sgInstr->sortCol);
    EXPECT_EQ(entryOf(table, 4), std::string(editor->setupInstr.bytes.begin(), editor->setupInstr.bytes.end()));
}

TEST_F(AutoseqEditorTest, APortOutsideItsRangeOpensAsPort1AndOkWritesIt)
{
    // Setting byte 86 to 23 makes portWord() read 23, a value outside the port range, so the
    // editor shows index 0, which is port 1.
    record.bytes[86] = 23;
    auto editor = open();
    EXPECT_EQ(0, editor->cbTesterPort->currentIndex());
    EXPECT_EQ(1, editor->workRecord.getTesterPort());
    editor->cbTesterPort->setCurrentIndex(4);
    editor->cbTesterPortChange();
    EXPECT_EQ(21, editor->workRecord.portWord()) << "stored at once";
    EXPECT_EQ(23, record.portWord()) << "the frame's record waits for OK";
    editor->btnOKClick();
    EXPECT_EQ(21, record.portWord());
}

TEST_F(AutoseqEditorTest, ARecordCopiedFrom3Into5SetsUpWithEntry5Only)
{
    // The two firmware fixtures supply the firmware items and their pulse oximeter models.
    addFirmwareFiles();
    // A record with this set-up word, opened as sequence 5, must read back 0x8006 in the work copy
    // before any edit.
    record.setWord(0, 0x8004);
    auto editor = open(5);
    EXPECT_TRUE(editor->radAutomatic->isChecked());
    EXPECT_EQ(0x8006, editor->workRecord.word(0));
    ASSERT_EQ(4, editor->cbPulseOx->count());
    editor->cbPulseOx->setCurrentIndex(2);
    editor->btnOKClick();

    EXPECT_EQ(kv::mrOk, editor->result());
    EXPECT_EQ(0x8006, record.word(0));
    EXPECT_EQ("Borealis", record.getTitle1());
    EXPECT_EQ("Sat Check 3", record.getTitle2());
    // The table is rewritten in place. Entries 0 to 4 and everything from entry 6 on keep their
    // bytes, and only entry 5, the sequence's own, changes.
    const std::string written = readFile("Data/sin.dat");
    ASSERT_EQ(table.size(), written.size());
    EXPECT_EQ(table.substr(0, 5 * 44), written.substr(0, 5 * 44));
    EXPECT_EQ(table.substr(6 * 44), written.substr(6 * 44));
    Tsatinstr setup;
    std::copy_n(written.begin() + 5 * 44, 44, setup.bytes.begin());
    // The rewritten entry carries the set-up text from byte 2 and a zero last byte.
    EXPECT_EQ(std::string("C3\tSET SATURIX PULSE OX"), std::string(reinterpret_cast<const char *>(&setup.bytes[2]), 23));
    EXPECT_EQ(0, setup.bytes[43]);
}

// Switching mode rewrites only word 0 of the work copy and flips the title page, while the text
// typed into the edits survives both switches.
TEST_F(AutoseqEditorTest, TheModeRuleOnlyChangesTheSetUpWord)
{
    addFirmwareFiles();
    auto editor = open(7);
    editor->txtTitle1->setText("TYPED");
    chooseManual(*editor, false);
    EXPECT_EQ(0x8008, editor->workRecord.word(0));
    EXPECT_EQ(editor->pgAutomatic, editor->pgTitle->currentWidget());
    chooseManual(*editor, true);
    EXPECT_EQ(0x8001, editor->workRecord.word(0));
    chooseManual(*editor, false);
    EXPECT_EQ(0x8008, editor->workRecord.word(0));
    EXPECT_EQ("TYPED", editor->txtTitle1->text().toStdString()) << "the typed titles stay in the edits";
    editor->btnOKClick();
    EXPECT_EQ("Acme", record.getTitle1()) << "OK in Automatic takes the model's titles";
    EXPECT_EQ(0x8008, record.word(0));
}

TEST_F(AutoseqEditorTest, OkInManualModeNeverOpensTheTestTable)
{
    auto editor = open(3);
    editor->txtTitle1->setText("WARD 3");
    {
        // The lock lasts only for this block, so the file can be read back afterwards. The OK
        // passing here proves the table file is not opened.
        kvtest::UnreadableFile locked(path("Data/sin.dat"));
        ASSERT_TRUE(locked.holds());
        editor->btnOKClick(); // a box would fail the test
    }
    EXPECT_EQ("WARD 3", record.getTitle1());
    EXPECT_TRUE(record.isManual());
    EXPECT_EQ(table, readFile("Data/sin.dat"));
}

// Each pass opens a fresh editor, changes the steps and the port, then leaves without OK. before
// holds the original bytes that both passes compare against.
TEST_F(AutoseqEditorTest, CancelAndTheCloseBoxWriteNothing)
{
    addFirmwareFiles();
    record.setWord(0, 0x8002);
    const Tsatautoseq before = record;
    for (const bool closeBox : {false, true}) {
        auto editor = open();
        addTests(*editor, {1, 2});
        editor->cbTesterPort->setCurrentIndex(3);
        editor->cbTesterPortChange();
        if (closeBox)
            editor->close();
        else
            editor->btnCancelClick();
        EXPECT_EQ(before.bytes, record.bytes);
        EXPECT_EQ(table, readFile("Data/sin.dat"));
    }
}

// A change of firmware refills the model list from that firmware's file, and on reopening, the
// chosen model comes from the record's titles.
TEST_F(AutoseqEditorTest, FirmwareItemsFollowTheDataFiles)
{
    addFirmwareFiles();
    record.setWord(0, 0x8002);
    auto editor = open();
    ASSERT_EQ(4, editor->cbFirmware->count());
    EXPECT_EQ("Version 1.0", editor->cbFirmware->itemText(0).toStdString());
    EXPECT_EQ("Version 2.0", editor->cbFirmware->itemText(3).toStdString());
    EXPECT_EQ("Acme - Oxi Pro 100", editor->cbPulseOx->itemText(0).toStdString());
    EXPECT_EQ(16, editor->cbPulseOx->maxVisibleItems());

    // Item 3 is the only one from the second file and lists two models; item 1 goes back to the
    // four models of the first file.
    editor->cbFirmware->setCurrentIndex(3);
    editor->cbFirmwareChange();
    EXPECT_EQ(3u, editor->workRecord.firmwareIndex());
    ASSERT_EQ(2, editor->cbPulseOx->count());
    EXPECT_EQ("Zenith Care - Z-Sat 20", editor->cbPulseOx->itemText(0).toStdString());
    editor->cbFirmware->setCurrentIndex(1);
    editor->cbFirmwareChange();
    EXPECT_EQ(4, editor->cbPulseOx->count()) << "items 0 to 2 stand for the first file";

    editor->cbFirmware->setCurrentIndex(3);
    editor->cbFirmwareChange();
    editor->cbPulseOx->setCurrentIndex(1);
    editor->btnOKClick();
    EXPECT_EQ(3u, record.firmwareIndex());
    // Reopened on the record that OK just wrote, while the first editor is still alive.
    auto reopened = open();
    EXPECT_EQ(3, reopened->cbFirmware->currentIndex());
    EXPECT_EQ(1, reopened->cbPulseOx->currentIndex()) << "the record's titles choose the model";
}

TEST_F(AutoseqEditorTest, AStoredIndexOutsideTheItemsOpensOnItem0)
{
    addFirmwareFiles();
    record.setWord(0, 0x8002);
    // One past the last item, the high bit alone, and every bit set all fall back to item 0.
    for (const std::uint32_t index : {4u, 0x80000000u, 0xFFFFFFFFu}) {
        record.setFirmwareIndex(index);
        EXPECT_EQ(0, open()->cbFirmware->currentIndex()) << index;
    }
}

// Model 1's make is longer than 18 characters, and OK stores only the first 18. On reopening, no
// model matches the stored title, so the list opens on item 0; the printout test shows the full
// name.
TEST_F(AutoseqEditorTest, AMakeOver18CharactersIsCutAndReopensOnItem0)
{
    addFirmwareFiles();
    record.setWord(0, 0x8002);
    auto editor = open();
    editor->cbPulseOx->setCurrentIndex(1);
    editor->btnOKClick();
    EXPECT_EQ("Nordlicht Diagnost", record.getTitle1());
    EXPECT_EQ(0, open()->cbPulseOx->currentIndex());
}

TEST_F(AutoseqEditorTest, AutomaticWithoutAModelRefusesOkAndPrint)
{
    record.setWord(0, 0x8002);
    const Tsatautoseq before = record;
    auto editor = open(); // no data files: no firmware, no model
    EXPECT_EQ(0, editor->cbFirmware->count());
    EXPECT_EQ(-1, editor->cbPulseOx->currentIndex());
    // RecordingPrinter counts jobs, so zero jobs proves that printing stopped at the warning.
    auto installed = kvtest::RecordingPrinter::install();
    {
        // The two boxes are expected in order: the first for OK, the second for Print.
        kvtest::MessageBoxScript boxes;
        boxes.expect(NoPulseOx, "Saturix Autosequence Editor", kv::MB_ICONWARNING);
        boxes.expect(NoPulseOx, "Saturix Autosequence Editor", kv::MB_ICONWARNING);
        editor->btnOKClick();
        editor->tbPrintClick();
    }
    EXPECT_EQ(0, editor->result()) << "the form stays open";
    EXPECT_EQ(before.bytes, record.bytes);
    EXPECT_EQ(table, readFile("Data/sin.dat"));
    EXPECT_EQ(0, installed->printer().jobsBegun());
}

// Twenty steps leave room for three more. A selection of four is refused whole, by the add button
// and by a drag over the step grid alike, while three are accepted and fill the sequence to 23.
TEST_F(AutoseqEditorTest, AddingKeepsTo23Steps)
{
    auto editor = open();
    std::initializer_list<int> twenty = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    addTests(*editor, twenty);
    ASSERT_EQ(20u, editor->steps.size());
    selectOnly(*editor->sgInstr, {30, 31, 32, 33});
    editor->tbAddClick();
    EXPECT_EQ(20u, editor->steps.size()) << "4 more are refused";
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, cellPoint(*editor->sgAutoSeq, 2)));
    selectOnly(*editor->sgInstr, {30, 31, 32});
    EXPECT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, cellPoint(*editor->sgAutoSeq, 2)));
    editor->tbAddClick();
    ASSERT_EQ(23u, editor->steps.size());
    // Test row 32 was the last one added, so step 23 shows test number 32. The new rows are
    // selected, and the first of them is current.
    EXPECT_EQ("32", editor->sgAutoSeq->Cells(1, 23).toStdString());
    EXPECT_EQ((std::vector<int>{21, 22, 23}), selectedRows(*editor->sgAutoSeq));
    EXPECT_EQ(21, editor->sgAutoSeq->Row());
}

TEST_F(AutoseqEditorTest, DroppingTestsAndStepsOnTheStepGrid)
{
    auto editor = open();
    // Test rows 10 to 12 dropped on row 2 go in before the step that was there. Column 1 shows the
    // test numbers, and column 0 renumbers the steps from 1.
    addTests(*editor, {1, 2, 3, 4, 5});
    selectOnly(*editor->sgInstr, {10, 11, 12});
    const QPoint row2 = cellPoint(*editor->sgAutoSeq, 2);
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, row2));
    editor->sgAutoSeqDragDrop(editor->sgInstr, row2);
    EXPECT_EQ((std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5"}), column(*editor->sgAutoSeq, 1));
    EXPECT_EQ((std::vector<int>{2, 3, 4}), selectedRows(*editor->sgAutoSeq));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}), column(*editor->sgAutoSeq, 0));

    // Steps 1 and 3 onto row 5 of the first six.
    editor->steps = {0, 1, 2, 3, 4, 5};
    // Steps set directly need both calls before the grid shows them.
    editor->resetAutoSeqDispLst();
    editor->fillAutoSeqGrid();
    selectOnly(*editor->sgAutoSeq, {1, 3});
    const QPoint row5 = cellPoint(*editor->sgAutoSeq, 5);
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, row5));
    // Traced: steps 0 to 5 lose the selected 0 and 2, leaving 1, 3, 4, 5. The pair goes back in
    // before step 4, which sat under row 5, giving 1, 3, 0, 2, 4, 5, with the moved pair on rows 3
    // and 4.
    editor->sgAutoSeqDragDrop(editor->sgAutoSeq, row5);
    EXPECT_EQ((testersteps::StepList{1, 3, 0, 2, 4, 5}), editor->steps);
    EXPECT_EQ((std::vector<int>{3, 4}), selectedRows(*editor->sgAutoSeq));

    // Below the last row: appended.
    selectOnly(*editor->sgInstr, {63});
    // A point near the bottom of the viewport, below the last row, is accepted without a bar, and
    // the drop appends.
    const QPoint below(row5.x(), editor->sgAutoSeq->viewport()->height() - 2);
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, below));
    EXPECT_EQ(-1, editor->dropRow) << "no bar below the last row";
    editor->sgAutoSeqDragDrop(editor->sgInstr, below);
    // Test row 63 is stored as 62, because steps hold zero-based test indices.
    EXPECT_EQ(62u, editor->steps.back());
}

TEST_F(AutoseqEditorTest, MovingAndDeletingSteps)
{
    auto editor = open();
    // load fills the steps with 0 to count-1 and redraws, and numbers turns them into the
    // one-based numbers the grid shows.
    auto load = [&](unsigned count) {
        editor->steps.clear();
        for (unsigned i = 0; i < count; ++i)
            editor->steps.push_back(i);
        editor->resetAutoSeqDispLst();
        editor->fillAutoSeqGrid();
    };
    auto numbers = [&] {
        std::vector<unsigned> order;
        for (const unsigned step : editor->steps)
            order.push_back(step + 1);
        return order;
    };
    struct Move {
        const char *what;
        unsigned count;
        std::initializer_list<int> selected;
        int row;
        std::vector<unsigned> order;
        std::vector<int> rows;
    };
    // In each case the selected steps are taken out, put back before the step that was under the
    // target row, and stay selected with the first of them current. Row 6 of five steps lies past
    // the end, so that pair is appended.
    const Move moves[] = {
        {"1 and 3 of 6 onto row 5", 6, {1, 3}, 5, {2, 4, 1, 3, 5, 6}, {3, 4}},
        {"4 and 5 of 5 onto row 1", 5, {4, 5}, 1, {4, 5, 1, 2, 3}, {1, 2}},
        {"1 and 2 of 5 below the end", 5, {1, 2}, 6, {3, 4, 5, 1, 2}, {4, 5}},
    };
    for (const Move &m : moves) {
        load(m.count);
        selectOnly(*editor->sgAutoSeq, m.selected);
        editor->moveSteps(*editor->sgAutoSeq, m.row);
        EXPECT_EQ(m.order, numbers()) << m.what;
        EXPECT_EQ(m.rows, selectedRows(*editor->sgAutoSeq)) << m.what;
        EXPECT_EQ(m.rows.front(), editor->sgAutoSeq->Row()) << m.what;
    }
    struct Removal {
        const char *what;
        unsigned count;
        std::initializer_list<int> selected;
        std::vector<unsigned> order;
        int current;
    };
    // After a delete, the current row is the one above the first deleted row, or row 1 when row 1
    // was deleted. With every step gone, nothing stays selected.
    const Removal removals[] = {
        {"3 and 4 of 6", 6, {3, 4}, {1, 2, 5, 6}, 2},
        {"step 1", 3, {1}, {2, 3}, 1},
        {"all", 3, {1, 2, 3}, {}, 1},
    };
    for (const Removal &r : removals) {
        load(r.count);
        selectOnly(*editor->sgAutoSeq, r.selected);
        editor->tbDeleteClick();
        EXPECT_EQ(r.order, numbers()) << r.what;
        EXPECT_EQ(r.current, editor->sgAutoSeq->Row()) << r.what;
        EXPECT_EQ(r.order.empty() ? std::vector<int>{} : std::vector<int>{r.current}, selectedRows(*editor->sgAutoSeq))
            << r.what;
    }
    EXPECT_EQ(2, editor->sgAutoSeq->RowCount()) << "an empty sequence shows one blank row";
}

// Rows 2 and 3 are selected with row 2 current. A drop inside that block is refused and hides the
// bar, while row 4 below it and row 1 above it are accepted.
TEST_F(AutoseqEditorTest, DropsOntoTheHeaderOrTheMovedBlockAreRefused)
{
    auto editor = open();
    addTests(*editor, {1, 2, 3, 4});
    selectOnly(*editor->sgAutoSeq, {2, 3});
    editor->sgAutoSeq->setRow(2);
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, cellPoint(*editor->sgAutoSeq, 3)));
    EXPECT_EQ(-1, editor->dropRow);
    EXPECT_TRUE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, cellPoint(*editor->sgAutoSeq, 4)));
    EXPECT_EQ(4, editor->dropRow) << "exactly one bar, at the row under the pointer";
    const auto bars = editor->sgAutoSeq->findChildren<TesterDropBar *>();
    ASSERT_EQ(1, bars.size());
    EXPECT_EQ(4, bars[0]->row());
    EXPECT_TRUE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, cellPoint(*editor->sgAutoSeq, 1)));
    EXPECT_EQ(1, editor->dropRow);
    // A widget that is not the editor's test grid is refused even under the grid's object name, so
    // the source is told apart by the object, not by its name.
    QLabel other;
    other.setObjectName("sgInstr");
    EXPECT_FALSE(editor->sgAutoSeqDragOver(&other, cellPoint(*editor->sgAutoSeq, 1))) << "another source";
    EXPECT_EQ(-1, editor->dropRow);
    EXPECT_FALSE(editor->sgAutoSeq->horizontalHeader()->viewport()->acceptDrops()) << "the header takes no drop";
    // Ending a drag clears both the drop row and the bar's row.
    editor->sgAutoSeqDragOver(editor->sgAutoSeq, cellPoint(*editor->sgAutoSeq, 4));
    editor->sgAutoSeqEndDrag();
    EXPECT_EQ(-1, editor->dropRow);
    EXPECT_EQ(-1, bars[0]->row()) << "none after the drag";
}

TEST_F(AutoseqEditorTest, BothHelpButtonsOpenTheEditorTopic)
{
    std::vector<kv::ShellCall> calls;
    // The hook records each shell call and reports success instead of launching help. The previous
    // hook is put back before any assertion can return early.
    const kv::ShellHook previous = kv::setShellHook([&](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    auto editor = open();
    editor->tbInstrHelp->click();
    editor->tbAutoSeqHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(2u, calls.size());
    for (const kv::ShellCall &call : calls) {
        EXPECT_EQ(kv::ShellCall::HtmlHelp, call.kind);
        EXPECT_EQ(kv::programPath("SaturixEditorHelp.chm"), call.target);
        EXPECT_EQ("Stepplan.html", call.topic);
    }
}

// startDrag is replaced so the test records a start instead of running a real drag. The threshold
// is per axis: 3 pixels on either axis, even on both at once, start nothing, while 4 on either
// axis do, and only the left button counts.
TEST_F(AutoseqEditorTest, ADragStartsBeyond3Pixels)
{
    auto editor = open();
    std::vector<std::string> started;
    editor->startDrag = [&](TkvStringGrid &grid) { started.push_back(grid.objectName().toStdString()); };
    TkvStringGrid &grid = *editor->sgInstr;
    const QPoint down = cellPoint(grid, 2);
    struct Case {
        QPoint move;
        Qt::MouseButtons buttons;
        bool starts;
    };
    const Case cases[] = {
        {{3, 0}, Qt::LeftButton, false}, {{0, -3}, Qt::LeftButton, false}, {{3, 3}, Qt::LeftButton, false},
        {{4, 0}, Qt::LeftButton, true},  {{0, 4}, Qt::LeftButton, true},   {{-4, 0}, Qt::LeftButton, true},
        {{9, 9}, Qt::RightButton, false},
    };
    for (const Case &c : cases) {
        started.clear();
        grid.mouseDownPos = down;
        grid.keepSelOnMouseUp = false;
        editor->sgInstrMouseMove(down + c.move, c.buttons);
        EXPECT_EQ(c.starts, !started.empty()) << c.move.x() << "," << c.move.y();
        // On a start, the editor keeps the selection on mouse up and moves the press point to
        // where the drag began.
        EXPECT_EQ(c.starts, grid.keepSelOnMouseUp);
        EXPECT_EQ(c.starts ? down + c.move : down, grid.mouseDownPos);
    }
    started.clear();
    // A press point with a negative y lies on the header, which never starts a drag however far
    // the pointer moves.
    grid.mouseDownPos = QPoint(5, -5); // pressed on the header
    editor->sgInstrMouseMove(QPoint(50, 50), Qt::LeftButton);
    EXPECT_TRUE(started.empty());
}

// The tooltip follows the row under the pointer. It shows a test row's task, or the task of the
// test a step names, and nothing below the last step.
TEST_F(AutoseqEditorTest, HintsShowTheTaskUnderThePointer)
{
    auto editor = open();
    addTests(*editor, {7});
    editor->sgInstrMouseMove(cellPoint(*editor->sgInstr, 5), Qt::NoButton);
    EXPECT_EQ("TEST 5", editor->sgInstr->viewport()->toolTip().toStdString());
    editor->sgAutoSeqMouseMove(cellPoint(*editor->sgAutoSeq, 1), Qt::NoButton);
    EXPECT_EQ("TEST 7", editor->sgAutoSeq->viewport()->toolTip().toStdString());
    editor->sgAutoSeqMouseMove(QPoint(5, editor->sgAutoSeq->viewport()->height() - 2), Qt::NoButton);
    EXPECT_TRUE(editor->sgAutoSeq->viewport()->toolTip().isEmpty());
}

// The Delete key on the focused step grid acts like the delete button, and with no steps left a
// further delete changes nothing.
TEST_F(AutoseqEditorTest, TheDeleteKeyRemovesTheSelectedSteps)
{
    auto editor = open();
    addTests(*editor, {1, 2, 3, 4, 5, 6});
    selectOnly(*editor->sgAutoSeq, {3, 4});
    editor->sgAutoSeq->setFocus();
    QTest::keyClick(editor->sgAutoSeq, Qt::Key_Delete);
    EXPECT_EQ((testersteps::StepList{0, 1, 4, 5}), editor->steps);
    EXPECT_EQ(2, editor->sgAutoSeq->Row());
    EXPECT_EQ((std::vector<int>{2}), selectedRows(*editor->sgAutoSeq));
    selectOnly(*editor->sgAutoSeq, {1, 2, 3, 4});
    editor->tbDeleteClick();
    EXPECT_TRUE(editor->steps.empty());
    EXPECT_EQ(2, editor->sgAutoSeq->RowCount());
    editor->tbDeleteClick(); // nothing to delete: nothing happens
}

TEST_F(AutoseqEditorTest, OkWritesTheStepsAndAWordNamingNoTestUnchanged)
{
    // Words 1 to 3 get steps. A step word is 0x800E plus the zero-based test index, as the checks
    // after OK show.
    record.setStep(1, 4);
    record.setWord(2, 0x800E + 200); // names no test
    record.setStep(3, 62);
    auto editor = open();
    ASSERT_EQ(3u, editor->steps.size());
    // The word naming no test shows its index plus one, 201, with empty type and task cells.
    EXPECT_EQ("201", editor->sgAutoSeq->Cells(1, 2).toStdString());
    EXPECT_TRUE(editor->sgAutoSeq->Cells(2, 2).isEmpty());
    EXPECT_TRUE(editor->sgAutoSeq->Cells(3, 2).isEmpty());
    addTests(*editor, {2});
    // The added test row 2 is appended as word 4. The unknown word keeps its value through OK, and
    // every later word up to word 23 is zero.
    editor->btnOKClick();
    EXPECT_EQ(0x800E + 4, record.word(1));
    EXPECT_EQ(0x800E + 200, record.word(2));
    EXPECT_EQ(0x800E + 62, record.word(3));
    EXPECT_EQ(0x800E + 1, record.word(4));
    for (int i = 5; i < 24; ++i)
        EXPECT_EQ(0, record.word(i)) << i;
}

TEST_F(AutoseqEditorTest, AMissingTestTableStillOpens)
{
    // Without the table, the editor shows one error box and lists no tests. A stored step then
    // shows only its number, and adding finds nothing to add.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/sin.dat"))));
    record.setStep(1, 3);
    std::unique_ptr<TSaturixAutoseqEditor> editor;
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        editor = open();
    }
    EXPECT_TRUE(editor->tests.empty());
    EXPECT_EQ(2, editor->sgInstr->RowCount());
    EXPECT_EQ("4", editor->sgAutoSeq->Cells(1, 1).toStdString()) << "the step shows its number alone";
    editor->sgInstr->selectRow(1);
    editor->tbAddClick();
    EXPECT_EQ(1u, editor->steps.size()) << "no test to add";
}

// The ini holds a size and a panel width to restore, a negative left, and a sort column. The sort
// column is ignored, and Cancel still writes the settings back.
TEST_F(AutoseqEditorTest, SettingsAreKeptWhicheverWayTheFormCloses)
{
    {
        kv::TIniFile ini(path("saturixplan.ini"));
        ini.WriteInteger("SaturixAutoseqEditor", "TOP", 40);
        ini.WriteInteger("SaturixAutoseqEditor", "LEFT", -1);
        ini.WriteInteger("SaturixAutoseqEditor", "HEIGHT", 500);
        ini.WriteInteger("SaturixAutoseqEditor", "WIDTH", 1500);
        ini.WriteInteger("SaturixAutoseqEditor", "PANELLEFT_WIDTH", 700);
        ini.WriteInteger("sgInstr", "COL_SORTBY", 2);
    }
    {
        auto editor = open();
        EXPECT_EQ(QSize(1500, 500), editor->size());
        EXPECT_EQ(-1, editor->sgInstr->sortCol) << "this form never sorts";
        editor->show();
        EXPECT_EQ(700, editor->PanelLeft->width());
        editor->btnCancelClick();
    }
    kv::TIniFile ini(path("saturixplan.ini"));
    // Cancel writes WINDOWSTATE 0 and the restored sizes, and the step grid writes its own
    // section.
    EXPECT_EQ(0, ini.ReadInteger("SaturixAutoseqEditor", "WINDOWSTATE", -1));
    EXPECT_EQ(1500, ini.ReadInteger("SaturixAutoseqEditor", "WIDTH", -1));
    EXPECT_EQ(700, ini.ReadInteger("SaturixAutoseqEditor", "PANELLEFT_WIDTH", -1));
    EXPECT_TRUE(ini.SectionExists("sgAutoSeq"));
}

TEST_F(AutoseqEditorTest, PrintShowsTheHeadOnEveryPage)
{
    addFirmwareFiles();
    record.setWord(0, 0x8002);
    auto editor = open(2);
    editor->cbPulseOx->setCurrentIndex(1);
    // 10 point text is 83 units high: lines of 93, (1400 - 400) / 93 = 10 lines a page.
    auto installed = kvtest::RecordingPrinter::install(4800, 1400);
    kvtest::RecordingPrinter &printer = installed->printer();
    addTests(*editor, {1, 2, 3, 4, 5, 6});
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        editor->tbPrintClick();
    }
    ASSERT_EQ(2u, printer.pages().size());
    for (const auto &page : printer.pages()) {
        ASSERT_GE(page.texts.size(), 5u);
        EXPECT_EQ("KV480 Saturix Autosequence #2", page.texts[0].text);
        EXPECT_EQ(200, page.texts[0].y);
        EXPECT_EQ(kv::fsBold, page.texts[0].font.Style);
        EXPECT_EQ("Courier New", page.texts[0].font.Name);
        EXPECT_EQ("Title 1: Nordlicht Diagnostics GmbH", page.texts[1].text) << "in full, not cut to 18";
        EXPECT_EQ(200 + 2 * 93, page.texts[1].y);
        EXPECT_EQ("Title 2: Pulsar 7", page.texts[2].text);
        EXPECT_EQ(unsigned(kv::fsBold | kv::fsUnderline), page.texts[3].font.Style);
        EXPECT_EQ(200 + 5 * 93, page.texts[3].y);
        EXPECT_EQ("Step  Test No.  Test Type   Task  ", page.texts[3].text);
    }
    EXPECT_EQ(4u + 4, printer.pages()[0].texts.size()) << "steps on lines 6 to 9";
    EXPECT_EQ("1     1         Simulation  TEST 1", printer.pages()[0].texts[4].text);
    EXPECT_EQ(0u, printer.pages()[0].texts[4].font.Style);
    EXPECT_EQ(4u + 2, printer.pages()[1].texts.size());
    EXPECT_EQ(1, printer.jobsEnded());
}

// Printing reads the edits, not the record: the unsaved title appears, an empty sequence still
// prints one blank step line, and the record's title stays empty.
TEST_F(AutoseqEditorTest, AnEmptyManualSequencePrintsTheEditsAndOneEmptyLine)
{
    auto editor = open();
    editor->txtTitle1->setText("NOT YET SAVED");
    auto installed = kvtest::RecordingPrinter::install();
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        editor->tbPrintClick();
    }
    const auto &pages = installed->printer().pages();
    ASSERT_EQ(1u, pages.size());
    ASSERT_EQ(5u, pages[0].texts.size());
    EXPECT_EQ("Title 1: NOT YET SAVED", pages[0].texts[1].text);
    EXPECT_EQ("Title 2: ", pages[0].texts[2].text);
    EXPECT_EQ("              ", pages[0].texts[4].text.substr(0, 14));
    EXPECT_TRUE(record.getTitle1().empty());
}

// Real PDF printers replace the current printer for both printouts, and the previous printer is
// put back before the files are read.
TEST_F(AutoseqEditorTest, BothPrintoutsWriteAPdf)
{
    auto editor = open();
    addTests(*editor, {1, 2, 3});
    const std::string sequencePdf = path("sequence.pdf");
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter(sequencePdf));
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        editor->tbPrintClick();
    }
    const std::string listingPdf = path("listing.pdf");
    kv::setCurrentPrinter(kv::makeQtPrinter(listingPdf));
    {
        const int row = 0;
        // The table editor is opened on row 0 over the same tests the autosequence editor loaded.
        TSaturixTableEditor tableEditor(nullptr, &editor->tests, row);
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        tableEditor.btnPrintClick();
    }
    kv::setCurrentPrinter(std::move(previous));
    for (const std::string &pdf : {sequencePdf, listingPdf}) {
        // readFile takes a path relative to the test folder, so the folder prefix is cut off.
        const std::string bytes = readFile(pdf.substr(dir().size()));
        EXPECT_EQ(0u, bytes.find("%PDF")) << pdf;
        EXPECT_NE(std::string::npos, bytes.find("/Type /Page")) << pdf;
    }
}
