// The rows of the sequence editors' two grids and how a grid is refilled with them.

#include "INSTR/InstrTable.h"
#include "INSTR/InstructionNames.h"
#include "INSTR/SequenceRows.h"
#include "INSTR/TTestProc.h"
#include "INSTR/Tautosequence.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class SequenceRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry 0 has category A and two tabs in its text, entry 1 has the blank category, and
        // every other entry of the MasterTableSize table stays empty.
        names['P'] = TinstStruct{"P - Pass/Fail", 'P', false};
        setInstructionNames(&names);
        table[0].set('A', 'P', "Check\tone\ttwo");
        table[1].set(' ', 'P', "No category");
        categories['A'] = "Safety";
    }
    // Withdraws the map installed by SetUp before the fixture that owns it is destroyed.
    void TearDown() override { withdrawInstructionNames(&names); }

    TinstMap names;
    std::vector<TInstr> table = std::vector<TInstr>(MasterTableSize);
    TcategoryMap categories;
};

TEST_F(SequenceRowsTest, InstructionRowsShowTheTableNumberAndTabsAsTheGridMark)
{
    // Indexes -1 and 1044 lie outside the table and give no row. The others keep their given
    // order, numbered index plus one, so index 1 shows "2".
    const auto rows = instListRows(table, {1, 0, 5, -1, 1044}, categories);
    ASSERT_EQ(3u, rows.size()) << "indexes outside the table give no row";
    EXPECT_EQ((SequenceGridRow{"2", "", "P - Pass/Fail", "No category"}), rows[0]);
    // The blank category shows as an empty column, and each tab in the text becomes \xBB.
    EXPECT_EQ((SequenceGridRow{"1", "Safety", "P - Pass/Fail", "Check\xBBone\xBBtwo"}), rows[1]);
    EXPECT_EQ("6", rows[2][0]);
    // An empty entry, index 5 here, shows "<empty>" in its second column.
    EXPECT_EQ("<empty>", rows[2][1]);
}

TEST_F(SequenceRowsTest, StepRowsEndAtTheFirstEndMarkAndNeverPassTheList)
{
    struct Case {
        const char *name;
        std::vector<std::uint16_t> steps;
        std::size_t rows;
    };
    // Neither full list holds an end mark, so the rows stop at the list's length: 24 for an
    // autosequence, 96 for a test procedure.
    std::vector<std::uint16_t> fullSequence(Tautosequence::StepCount, 1);
    std::vector<std::uint16_t> fullProcedure(96, 2);
    // 0xFFFF and 0 each end the list where they stand: {1, 2, 0xFFFF, 1, 1} gives two rows and {1,
    // 0, 1} gives one.
    std::vector<std::uint16_t> endedByFiller = {1, 2, 0xFFFF, 1, 1};
    std::vector<std::uint16_t> endedByZero = {1, 0, 1};
    const std::vector<Case> cases = {
        {"24 steps without an end", fullSequence, 24},
        {"96 steps without an end", fullProcedure, 96},
        {"filler ends the list", endedByFiller, 2},
        {"0 ends the list", endedByZero, 1},
        {"empty", {0}, 0},
    };
    for (const Case &c : cases) {
        const auto rows = asListRows(table, c.steps, categories);
        EXPECT_EQ(c.rows, rows.size()) << c.name;
        if (!rows.empty()) {
            // Rows are numbered from 1 in step order, so the last row's number equals the row
            // count.
            EXPECT_EQ("1", rows.front()[0]) << c.name;
            EXPECT_EQ(std::to_string(rows.size()), rows.back()[0]) << c.name;
        }
    }
}

TEST_F(SequenceRowsTest, StepsBeyondTheTableAreShownWithoutReadingIt)
{
    // Steps past the table are not looked up. 1045 and 40000 show as analyzer steps, while 32769
    // and 35840 show as analyzer instructions 1 and 3072, that is, the step less 32768. The final
    // 0 ends the list.
    const std::vector<std::uint16_t> steps = {1, 1045, 32769, 35840, 40000, 0};
    const auto rows = asListRows(table, steps, categories);
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ((SequenceGridRow{"1", "Safety", "P - Pass/Fail", "Check\xBBone\xBBtwo"}), rows[0]);
    EXPECT_EQ((SequenceGridRow{"2", "", "KV480", "Analyzer step 1045"}), rows[1]);
    EXPECT_EQ((SequenceGridRow{"3", "", "KV480", "Analyzer instruction 1"}), rows[2]);
    EXPECT_EQ((SequenceGridRow{"4", "", "KV480", "Analyzer instruction 3072"}), rows[3]);
    EXPECT_EQ((SequenceGridRow{"5", "", "KV480", "Analyzer step 40000"}), rows[4]);
}

TEST_F(SequenceRowsTest, AGridIsRefilledWithItsHeaderAndTheSelectionInRange)
{
    QTableWidget grid(0, 4);
    const auto rows = asListRows(table, std::vector<std::uint16_t>{1, 2, 1, 0}, categories);
    // The three rows replace the grid's contents. The selection 9 lies past them, so the last row,
    // 2, is chosen.
    fillSequenceGrid(grid, AsListHeader, rows, 9, 14);
    EXPECT_EQ(3, grid.rowCount());
    EXPECT_EQ("#", grid.horizontalHeaderItem(0)->text());
    EXPECT_EQ("Command", grid.horizontalHeaderItem(3)->text());
    EXPECT_EQ(QString::fromLatin1("Check\xBBone\xBBtwo"), grid.item(0, 3)->text());
    EXPECT_EQ(2, grid.currentRow()) << "a row past the end selects the last";
    // Updates are enabled again once the refill ends.
    EXPECT_TRUE(grid.updatesEnabled());

    // An empty row list leaves one blank row under the instruction list's header, with nothing
    // selected.
    fillSequenceGrid(grid, InstListHeader, {}, 1, 16);
    EXPECT_EQ(1, grid.rowCount()) << "one blank row";
    EXPECT_EQ("No.", grid.horizontalHeaderItem(0)->text());
    EXPECT_EQ("", grid.item(0, 0)->text());
    EXPECT_TRUE(grid.selectedItems().isEmpty());
    EXPECT_TRUE(grid.updatesEnabled());
}

TEST(TrimBlanksTest, Cases)
{
    // Only blanks are trimmed: a leading tab stays and the trailing blank goes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  MAINS  ", "MAINS"}, {"", ""}, {"    ", ""}, {"A B", "A B"}, {"\tX ", "\tX"}};
    for (const auto &[text, trimmed] : cases)
        EXPECT_EQ(trimmed, trimBlanks(text)) << '"' << text << '"';
}

} // namespace
