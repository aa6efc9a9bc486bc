#pragma once
// The test steps of a Saturix autosequence as the editor changes them: a list of test indexes (at
// most 23), and the three edits of the step grid as functions over it. Rows are the grid's 1-based
// rows; a drop after the last step is row steps + 1. Each edit gives the new list and the rows the
// grid selects afterwards (first row and count), the first of them being the current row.

#include <vector>

inline constexpr int MaxSaturixSteps = 23;

struct StepEdit {
    std::vector<int> steps;
    int firstRow = 1;  // current row; the selection starts here
    int selected = 0;  // rows selected from firstRow on
};

// Whether count more steps fit: the sum stays at 23 or fewer.
inline bool stepsFit(std::size_t steps, int count)
{
    return int(steps) + count <= MaxSaturixSteps;
}

// The tests (in table order) inserted before the step at row, or appended when row is past the end.
StepEdit insertSteps(const std::vector<int> &steps, const std::vector<int> &tests, int row);
// The selected steps (one flag per step) moved as a block before the step at row, or to the end when
// row is past the last step.
StepEdit moveSteps(const std::vector<int> &steps, const std::vector<bool> &selected, int row);
// The selected steps deleted; the row just above the first deleted step (1 at the top) becomes
// current and is the only one selected, or none when no step is left.
StepEdit removeSteps(const std::vector<int> &steps, const std::vector<bool> &selected);
