// The selection and display lists at their edges.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Components/kvcomp/TkvStringGridModel.h"

#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A grid with `size` items shown in data order, none selected.
void fill(TkvStringGrid &grid, int size)
{
    // One extra row for the header. Display positions 0..size-1 map to items 0..size-1.
    grid.setRowCount(size + 1);
    grid.clearDispLst();
    for (int i = 0; i < size; ++i)
        grid.addDispLst(i);
    // Cleared before resizing, so no entry from an earlier fill of the same grid survives into
    // this one.
    grid.clearSelLst();
    grid.setSelLstSize();
}

std::string bits(const TkvStringGrid &grid)
{
    std::string text;
    // Indexes the selection list by display position from 0, unlike GridFixture::selection, which
    // goes by grid row from 1.
    for (int i = 0; i < grid.getSelLstSize(); ++i)
        text += grid.getSelLst(i) ? '1' : '0';
    return text;
}

TEST(GridLists, SelectionListEdges)
{
    TkvStringGrid grid;
    fill(grid, 3);
    grid.setSelLst(1, true);
    // Indexes outside 0..2 read as unselected, up to INT_MAX.
    for (int index : {-1, 3, 4, INT_MAX})
        EXPECT_FALSE(grid.getSelLst(index)) << index;

    struct Case {
        int index;
        const char *after;
    };
    // setSelLst(index, true) from "010".
    for (const Case &c : {Case{-1, "010"}, Case{0, "110"}, Case{3, "0101"}, Case{4, "010"}, Case{INT_MAX, "010"}}) {
        fill(grid, 3);
        grid.setSelLst(1, true);
        grid.setSelLst(c.index, true);
        EXPECT_EQ(bits(grid), c.after) << "set " << c.index;
    }
    // delSelLst(index) from "011".
    for (const Case &c : {Case{-1, "011"}, Case{0, "11"}, Case{1, "01"}, Case{3, "011"}, Case{INT_MAX, "011"}}) {
        fill(grid, 3);
        grid.setSelLst(1, true);
        grid.setSelLst(2, true);
        grid.delSelLst(c.index);
        EXPECT_EQ(bits(grid), c.after) << "del " << c.index;
    }
    fill(grid, 2);
    // Appends after the two entries of a size-2 fill, giving "001" with one selected.
    grid.addSelLst(true);
    EXPECT_EQ(bits(grid), "001");
    EXPECT_EQ(grid.getSelCount(), 1);
    grid.clearSelLst();
    EXPECT_EQ(grid.getSelLstSize(), 0);
}

TEST(GridLists, SelectionListFollowsTheDisplayListSize)
{
    TkvStringGrid grid;
    fill(grid, 5);
    grid.setSelLst(1, true);
    grid.setSelLst(4, true);
    // The display list shrank: entries past its size go, the others keep their state.
    grid.delDispLst(4);
    grid.delDispLst(3);
    grid.setSelLstSize();
    EXPECT_EQ(bits(grid), "010");
    grid.addDispLst(3);
    grid.addDispLst(4);
    grid.setSelLstSize();
    EXPECT_EQ(bits(grid), "01000");
}

TEST(GridLists, RowOperationsOnlyForShownRows)
{
    TkvStringGrid grid;
    fill(grid, 3);
    // Row 0 is the header, and 4 lies past the three shown rows.
    for (int row : {-1, 0, 4, INT_MAX}) {
        grid.selectRow(row);
        EXPECT_FALSE(grid.isRowSelected(row)) << row;
    }
    EXPECT_EQ(grid.getSelCount(), 0);
    grid.selectRow(3);
    grid.selectRow(1);
    // Row 1 is position 0 and row 3 is position 2, so the result is "101".
    EXPECT_EQ(bits(grid), "101");
    grid.deselectRow(4);
    grid.deselectRow(0);
    EXPECT_EQ(bits(grid), "101");
    grid.deselectAll();
    EXPECT_EQ(grid.getSelCount(), 0);

    // An empty display list: nothing to select.
    fill(grid, 0);
    grid.selectRow(1);
    EXPECT_FALSE(grid.isRowSelected(1));
    EXPECT_EQ(grid.getSelLstSize(), 0);
}

TEST(GridLists, DisplayPositionsOutsideTheListThrow)
{
    TkvStringGrid grid;
    // On an empty display list even position 0 throws.
    EXPECT_THROW(grid.getDispLst(0), std::out_of_range);
    EXPECT_THROW(grid.delDispLst(0), std::out_of_range);
    fill(grid, 3);
    for (int position : {-1, 3, INT_MAX}) {
        EXPECT_THROW(grid.getDispLst(position), std::out_of_range) << position;
        EXPECT_THROW(grid.setDispLst(position, 0), std::out_of_range) << position;
        EXPECT_THROW(grid.delDispLst(position), std::out_of_range) << position;
    }
    // Positions may repeat an item: after setDispLst(0, 2) the list is 2,1,2, and deleting
    // position 1 leaves 2,2.
    grid.setDispLst(0, 2);
    grid.delDispLst(1);
    EXPECT_EQ(grid.getDispLstSize(), 2);
    EXPECT_EQ(grid.getDispLst(0), 2);
    EXPECT_EQ(grid.getDispLst(1), 2);
}

TEST(GridLists, CellsKeepTheirTextsAcrossResizes)
{
    TkvStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCells(0, 0, "Name");
    grid.setCells(2, 2, "c2r2");
    // Fills from column 0 and leaves column 2 empty.
    grid.setRowCells(1, {"a", "b"});
    // Writes outside the grid are dropped: column 3 of three, and row 9 of three.
    grid.setCells(3, 1, "outside");
    grid.setCells(0, 9, "outside");
    EXPECT_EQ(grid.Cells(0, 0), "Name");
    EXPECT_EQ(grid.Cells(1, 1), "b");
    EXPECT_EQ(grid.Cells(2, 1), "");
    EXPECT_EQ(grid.Cells(3, 1), "");
    grid.setColCount(4);
    grid.setRowCount(5);
    EXPECT_EQ(grid.Cells(2, 2), "c2r2");
    EXPECT_EQ(grid.Cells(0, 1), "a");
    grid.setColCount(2);
    EXPECT_EQ(grid.Cells(1, 1), "b");
    // Column 2 no longer exists after shrinking to two columns, so its text reads empty.
    EXPECT_EQ(grid.Cells(2, 2), "");
    grid.setRowCount(0);
    // Even zero rows keeps the header and one empty row: RowCount 2, model rowCount 1.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.cellModel().rowCount(), 1);
}

} // namespace
