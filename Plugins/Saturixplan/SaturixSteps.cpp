/*
 * Each edit works on a copy of the step list and returns it together with the grid selection to
 * show. insertSteps puts new tests in at a row, moveSteps lifts the flagged steps out and puts
 * them back as one block, and removeSteps drops them. The 23-step limit is not checked here;
 * stepsFit is separate.
 */
#include "Plugins/Saturixplan/SaturixSteps.h"

#include <algorithm>

StepEdit insertSteps(const std::vector<int> &steps, const std::vector<int> &tests, int row)
{
    // A row below 1 counts as row 1. Each test goes in right behind the one before, so order is
    // kept: steps {a,b}, tests {x,y} at row 2 give {a,x,y,b} with rows 2 and 3 selected.
    StepEdit edit{steps, std::max(row, 1), 0};
    for (const int test : tests) {
        const std::size_t at = std::size_t(edit.firstRow - 1 + edit.selected);
        if (at < edit.steps.size())
            edit.steps.insert(edit.steps.begin() + std::ptrdiff_t(at), test);
        else
            edit.steps.push_back(test);
        ++edit.selected;
    }
    return edit;
}

StepEdit moveSteps(const std::vector<int> &steps, const std::vector<bool> &selected, int row)
{
    auto isSelected = [&](std::size_t j) { return j < selected.size() && selected[j]; };
    std::vector<int> block;
    int first = -1;
    int above = 0;
    for (std::size_t j = 0; j < steps.size(); ++j) {
        if (!isSelected(j))
            continue;
        block.push_back(steps[j]);
        if (first < 0)
            first = int(j);
        if (int(j) < row)
            ++above;
    }
    StepEdit edit{{}, row, int(block.size())};
    if (block.empty()) {
        edit.steps = steps;
        return edit;
    }
    // The block goes in where the loop reaches index row - 1, ahead of the step at that row when
    // it is unselected.
    for (std::size_t j = 0; j < steps.size(); ++j) {
        if (int(j) == row - 1)
            edit.steps.insert(edit.steps.end(), block.begin(), block.end());
        if (!isSelected(j))
            edit.steps.push_back(steps[j]);
    }
    // A row past the last step, or below 1, puts the block at the end.
    if (row - 1 >= int(steps.size()) || row < 1)
        edit.steps.insert(edit.steps.end(), block.begin(), block.end());

    // Example: with steps {a,b,c,d}, moving a to row 3 gives {b,a,c,d} and firstRow 3 - 1 = 2.
    // Moving two steps past the end of four gives firstRow 5 - 2 = 3.
    const int rowCount = int(steps.size()) + 1;
    if (row >= rowCount || row < 1)
        edit.firstRow = rowCount - edit.selected;
    else if (row <= first)
        edit.firstRow = row;
    else
        edit.firstRow = row - above;
    return edit;
}

StepEdit removeSteps(const std::vector<int> &steps, const std::vector<bool> &selected)
{
    // When no step is left, row 1 is current and nothing is selected.
    StepEdit edit{{}, 1, 0};
    int lowest = -1;
    for (std::size_t j = 0; j < steps.size(); ++j) {
        if (j < selected.size() && selected[j]) {
            if (lowest < 0)
                lowest = int(j);
        } else {
            edit.steps.push_back(steps[j]);
        }
    }
    if (edit.steps.empty())
        return edit;
    // lowest is the 0-based index of the first deleted step, so read as a row it is the row just
    // above. Deleting rows 3 and 5 makes row 2 current. With no flag set, the list is unchanged
    // and row 1 is selected.
    edit.firstRow = lowest > 0 ? lowest : 1;
    edit.selected = 1;
    return edit;
}
