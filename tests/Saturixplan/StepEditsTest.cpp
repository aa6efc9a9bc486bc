// The step edits of the autosequence editor as functions over the step list: insert, move and
// delete, with the rows they leave selected.

#include "Plugins/Saturixplan/SaturixSteps.h"

#include <gtest/gtest.h>

namespace {

std::vector<bool> flags(std::size_t count, std::initializer_list<int> rows)
{
    std::vector<bool> selected(count, false);
    for (const int row : rows)
        selected[std::size_t(row - 1)] = true;
    return selected;
}

} // namespace

TEST(StepEditsTest, InsertingPutsTheTestsBeforeTheDropRowInTableOrder)
{
    struct Case {
        const char *what;
        std::vector<int> steps;
        std::vector<int> tests;
        int row;
        std::vector<int> expected;
        int firstRow;
    };
    const Case cases[] = {
        {"3 tests onto row 2 of 5", {10, 11, 12, 13, 14}, {0, 4, 7}, 2, {10, 0, 4, 7, 11, 12, 13, 14}, 2},
        {"below the last row appends", {10, 11}, {5, 6}, 3, {10, 11, 5, 6}, 3},
        {"into an empty sequence", {}, {62}, 1, {62}, 1},
        {"onto row 1", {10}, {1}, 1, {1, 10}, 1},
    };
    for (const Case &c : cases) {
        const StepEdit edit = insertSteps(c.steps, c.tests, c.row);
        EXPECT_EQ(c.expected, edit.steps) << c.what;
        EXPECT_EQ(c.firstRow, edit.firstRow) << c.what;
        EXPECT_EQ(int(c.tests.size()), edit.selected) << c.what;
    }
}

TEST(StepEditsTest, MovingTakesTheSelectedBlockToTheDropRow)
{
    struct Case {
        const char *what;
        std::size_t count;
        std::initializer_list<int> selected;
        int row;
        std::vector<int> expected; // step numbers in their new order
        int firstRow;
    };
    const Case cases[] = {
        {"1 and 3 of 6 onto row 5", 6, {1, 3}, 5, {2, 4, 1, 3, 5, 6}, 3},
        {"4 and 5 of 5 onto row 1", 5, {4, 5}, 1, {4, 5, 1, 2, 3}, 1},
        {"1 and 2 of 5 below the end", 5, {1, 2}, 6, {3, 4, 5, 1, 2}, 4},
        {"2 onto row 4", 4, {2}, 4, {1, 3, 2, 4}, 3},
    };
    for (const Case &c : cases) {
        std::vector<int> steps;
        for (std::size_t i = 1; i <= c.count; ++i)
            steps.push_back(int(i));
        const StepEdit edit = moveSteps(steps, flags(c.count, c.selected), c.row);
        EXPECT_EQ(c.expected, edit.steps) << c.what;
        EXPECT_EQ(c.firstRow, edit.firstRow) << c.what;
        EXPECT_EQ(int(c.selected.size()), edit.selected) << c.what;
    }
}

TEST(StepEditsTest, DeletingLeavesTheRowAboveTheFirstDeletedStepCurrent)
{
    struct Case {
        const char *what;
        std::size_t count;
        std::initializer_list<int> selected;
        std::vector<int> expected;
        int firstRow;
        int selectedRows;
    };
    const Case cases[] = {
        {"3 and 4 of 6", 6, {3, 4}, {1, 2, 5, 6}, 2, 1},
        {"step 1", 3, {1}, {2, 3}, 1, 1},
        {"the last two", 4, {3, 4}, {1, 2}, 2, 1},
        {"all", 3, {1, 2, 3}, {}, 1, 0},
        {"none selected", 2, {}, {1, 2}, 1, 1},
    };
    for (const Case &c : cases) {
        std::vector<int> steps;
        for (std::size_t i = 1; i <= c.count; ++i)
            steps.push_back(int(i));
        const StepEdit edit = removeSteps(steps, flags(c.count, c.selected));
        EXPECT_EQ(c.expected, edit.steps) << c.what;
        EXPECT_EQ(c.firstRow, edit.firstRow) << c.what;
        EXPECT_EQ(c.selectedRows, edit.selected) << c.what;
    }
}

TEST(StepEditsTest, ASequenceHoldsAtMost23Steps)
{
    EXPECT_FALSE(stepsFit(20, 4));
    EXPECT_TRUE(stepsFit(20, 3));
    EXPECT_TRUE(stepsFit(0, 23));
    EXPECT_FALSE(stepsFit(23, 1));
}
