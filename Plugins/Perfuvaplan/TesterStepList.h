#pragma once
// The editing operations of a tester autosequence's step list, apart from any grid: the editor
// hands in the selected positions and shows the rows these functions return.
//
// Rows are 1-based step grid rows (row r shows step r - 1); positions are 0-based list positions.

#include <vector>

namespace testersteps {

using StepList = std::vector<unsigned>;

// Inserts items before row: item a (from 0) goes to position row + a - 1, or is appended when the
// list is shorter than row + a. Returns the rows that now show the inserted items.
std::vector<int> insertSteps(StepList &steps, int row, const std::vector<unsigned> &items);

struct MoveResult {
    int currentRow = 0;         // the row the grid makes current
    std::vector<int> movedRows; // the rows that now show the moved steps, selected afterwards
};

// Moves the steps at the selected positions, in their order, to stand before dropRow; a dropRow past
// the last step puts them at the end. gridRowCount is the grid's row count, header included.
MoveResult moveSteps(StepList &steps, const std::vector<int> &selected, int dropRow, int gridRowCount);

// Removes the steps at the selected positions. Returns the row to make current and select: the one
// just above the first removed step, row 1 at least; 0 when no step remains.
int removeSteps(StepList &steps, const std::vector<int> &selected);

} // namespace testersteps
