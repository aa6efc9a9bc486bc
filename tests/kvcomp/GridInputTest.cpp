// The grid driven with real mouse, wheel and key events: the selection and the current row after
// every step of each sequence.

#include "tests/kvcomp/GridFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kvtest::GridFixture;

// Click presses and releases the left button, and Right does the same with the right button. Press
// and Release send one half each, Drag moves with the left button held, and Key clicks arg as a
// key.
enum class Op { Click, Press, Release, Right, Drag, Key };

struct Step {
    Op op;
    int arg; // a row, or a key
    Qt::KeyboardModifiers mods;
    const char *selection; // rows 1..6 after the step
    int row;               // current row after the step
};

// Flags left out take their defaults. Aggregate order lets a sequence give keepSelOnMouseUp alone,
// or all three flags by position.
struct Sequence {
    const char *name;
    std::vector<Step> steps;
    bool keepSelOnMouseUp = false;
    bool dragSelect = false;
    bool multiSelect = true;
};

// gtest finds PrintTo by argument-dependent lookup, so a failing parameter is printed by its name
// instead of as raw bytes.
void PrintTo(const Sequence &sequence, std::ostream *os)
{
    *os << sequence.name;
}

constexpr Qt::KeyboardModifiers None{};
constexpr Qt::KeyboardModifiers Ctrl{Qt::ControlModifier};
constexpr Qt::KeyboardModifiers Shift{Qt::ShiftModifier};

const std::vector<Sequence> &sequences()
{
    // Function-local static, built on first use. Each selection string has one character for each
    // of rows 1..6 of the six-row fixture.
    static const std::vector<Sequence> all = {
        {"plain click selects one row",
         {{Op::Click, 3, None, "001000", 3}, {Op::Click, 5, None, "000010", 5}}},
        {"ctrl toggles",
         {{Op::Click, 2, None, "010000", 2}, {Op::Click, 4, Ctrl, "010100", 4}, {Op::Click, 2, Ctrl, "000100", 2}}},
        {"shift selects downwards from the current row",
         {{Op::Click, 2, None, "010000", 2}, {Op::Click, 5, Shift, "011110", 5}}},
        {"shift selects upwards from the current row",
         {{Op::Click, 5, None, "000010", 5}, {Op::Click, 2, Shift, "011110", 2}}},
        {"plain click inside a selection reduces it on release",
         {{Op::Click, 2, None, "010000", 2},
          {Op::Click, 4, Shift, "011100", 4},
          {Op::Press, 3, None, "011100", 3},
          {Op::Release, 3, None, "001000", 3}}},
        {"plain click inside a selection kept with keepSelOnMouseUp",
         {{Op::Click, 2, None, "010000", 2},
          {Op::Click, 4, Shift, "011100", 4},
          {Op::Press, 3, None, "011100", 3},
          {Op::Release, 3, None, "011100", 3}},
         true},
        {"all rows selected, a plain click leaves only that row",
         {{Op::Key, Qt::Key_A, Ctrl, "111111", 1}, {Op::Press, 4, None, "111111", 4}, {Op::Release, 4, None, "000100", 4}}},
        {"right button on an unselected row selects it alone and makes it current",
         {{Op::Click, 2, None, "010000", 2}, {Op::Click, 3, Shift, "011000", 3}, {Op::Right, 5, None, "000010", 5}}},
        {"right button inside a selection keeps it",
         {{Op::Click, 2, None, "010000", 2}, {Op::Click, 4, Shift, "011100", 4}, {Op::Right, 3, None, "011100", 3}}},
        {"drag selects the rows passed over and the release keeps them",
         {{Op::Press, 2, None, "010000", 2},
          {Op::Drag, 3, None, "011000", 3},
          {Op::Drag, 4, None, "011100", 4},
          {Op::Release, 4, None, "011100", 4}},
         false, true},
        {"drag without dragSelect selects nothing more",
         {{Op::Press, 2, None, "010000", 2}, {Op::Drag, 4, None, "010000", -1}, {Op::Release, 4, None, "010000", -1}}},
        {"down and up without shift move a single selection",
         {{Op::Click, 3, None, "001000", 3},
          {Op::Key, Qt::Key_Down, None, "000100", 4},
          {Op::Key, Qt::Key_Up, None, "001000", 3},
          {Op::Key, Qt::Key_Right, None, "000100", 4},
          {Op::Key, Qt::Key_Left, None, "001000", 3}}},
        {"shift with the arrows extends and shrinks",
         {{Op::Click, 3, None, "001000", 3},
          {Op::Key, Qt::Key_Down, Shift, "001100", 4},
          {Op::Key, Qt::Key_Down, Shift, "001110", 5},
          {Op::Key, Qt::Key_Up, Shift, "001100", 4},
          {Op::Key, Qt::Key_Up, Shift, "001000", 3},
          {Op::Key, Qt::Key_Up, Shift, "011000", 2},
          {Op::Key, Qt::Key_Left, Shift, "111000", 1}}},
        {"arrows stop at the first and last rows",
         {{Op::Click, 1, None, "100000", 1},
          {Op::Key, Qt::Key_Up, None, "100000", 1},
          {Op::Click, 6, None, "000001", 6},
          {Op::Key, Qt::Key_Down, None, "000001", 6}}},
        {"home, end and the page keys select the row they reach",
         {{Op::Click, 3, Ctrl, "001000", 3},
          {Op::Key, Qt::Key_End, None, "000001", 6},
          {Op::Key, Qt::Key_Home, None, "100000", 1},
          {Op::Key, Qt::Key_PageDown, None, "000001", 6},
          {Op::Key, Qt::Key_PageUp, None, "100000", 1}}},
        {"ctrl+a is ignored without multiSelect",
         {{Op::Click, 2, None, "010000", 2}, {Op::Key, Qt::Key_A, Ctrl, "010000", 2}},
         false, false, false},
        {"clicks below the last row change nothing",
         {{Op::Click, 2, None, "010000", 2}, {Op::Click, 0, None, "010000", 2}, {Op::Click, 0, Shift, "010000", 2},
          {Op::Right, 0, None, "010000", 2}}},
    };
    return all;
}

// Each instance gets one Sequence as its parameter and builds its own fixture, so no state carries
// over between sequences.
class GridInputTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(GridInputTest, SelectionAfterEachStep)
{
    const Sequence &sequence = GetParam();
    // Six rows, to match the six-character selection strings.
    GridFixture f(6, 3, QSize(400, 300));
    // All three flags are set before the first event, so every step of the sequence sees them.
    f.grid().keepSelOnMouseUp = sequence.keepSelOnMouseUp;
    f.grid().dragSelect = sequence.dragSelect;
    f.grid().multiSelect = sequence.multiSelect;
    int index = 0;
    for (const Step &step : sequence.steps) {
        switch (step.op) {
        case Op::Click: f.click(step.arg, step.mods); break;
        case Op::Press: f.press(step.arg, Qt::LeftButton, step.mods); break;
        case Op::Release: f.release(step.arg, Qt::LeftButton, step.mods); break;
        case Op::Right:
            f.press(step.arg, Qt::RightButton, step.mods);
            f.release(step.arg, Qt::RightButton, step.mods);
            break;
        case Op::Drag: f.dragTo(step.arg); break;
        case Op::Key: f.key(step.arg, step.mods); break;
        }
        // The step index in the message shows which step of a sequence failed.
        EXPECT_EQ(f.selection(), step.selection) << sequence.name << ", step " << index;
        // A row of -1 skips the current-row check. It is used where a drag without dragSelect
        // leaves the current row unspecified.
        if (step.row > 0) {
            EXPECT_EQ(f.grid().Row(), step.row) << sequence.name << ", step " << index;
        }
        ++index;
    }
}

// Instances are named s0, s1, ... by index, because gtest names allow only letters, digits and
// underscores, and the sequence names hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(Sequences, GridInputTest, ::testing::ValuesIn(sequences()),
                         [](const ::testing::TestParamInfo<Sequence> &info) { return "s" + std::to_string(info.index); });

TEST(GridInput, RowsSelectTheirDataItemsThroughTheDisplayList)
{
    GridFixture f(6);
    f.click(1);
    f.click(2, Ctrl);
    // Row 1 shows item 5 and row 2 item 4.
    EXPECT_TRUE(f.grid().getSelLst(5));
    // Selection is stored per data item, so the two clicks mark items 5 and 4, not positions 0 and
    // 1.
    EXPECT_TRUE(f.grid().getSelLst(4));
    EXPECT_EQ(f.grid().getSelCount(), 2);
    // Reordering the display list keeps the items selected wherever they are shown.
    for (int position = 0; position < 6; ++position)
        f.grid().setDispLst(position, position);
    EXPECT_EQ(f.selection(), "000011");
}

TEST(GridInput, RightButtonOpensThePopupMenuOnTheClickedRow)
{
    GridFixture f(6);
    QMenu menu;
    menu.addAction("View");
    // The grid holds a pointer to this stack menu, and the menu is hidden before the test ends.
    f.grid().PopupMenu = &menu;
    // Only a press is sent: the menu must already be open, with row 4 current and selected alone,
    // before any release.
    f.press(4, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(f.grid().Row(), 4);
    EXPECT_EQ(f.selection(), "000100");
    menu.hide();
}

TEST(GridInput, WheelScrollsOneLinePerNotchWithoutMovingTheCurrentRow)
{
    // 60 rows in a 200-pixel-high grid, so there is room to scroll.
    GridFixture f(60, 3, QSize(300, 200));
    f.click(2);
    ASSERT_EQ(f.grid().TopRow(), 1);
    f.wheel(1);
    EXPECT_EQ(f.grid().TopRow(), 2);
    f.wheel(3);
    EXPECT_EQ(f.grid().TopRow(), 5);
    f.wheel(-2);
    EXPECT_EQ(f.grid().TopRow(), 3);
    f.wheel(-10);
    // Scrolling up by 10 from top row 3 stops at the first row instead of going past it.
    EXPECT_EQ(f.grid().TopRow(), 1);
    EXPECT_EQ(f.grid().Row(), 2);
    // Scrolling moves neither the current row nor the selection.
    EXPECT_EQ(f.selection().substr(0, 3), "010");
}

TEST(GridInput, PageKeysMoveByTheVisibleRows)
{
    GridFixture f(60, 3, QSize(300, 200));
    // The page size is read from the grid, not fixed, so the test holds at whatever row height the
    // platform gives.
    const int page = f.grid().VisibleRowCount();
    ASSERT_GT(page, 2);
    f.click(1);
    f.key(Qt::Key_PageDown);
    // PageDown from row 1 lands one page further on, at 1 + page, and leaves that row selected
    // alone.
    EXPECT_EQ(f.grid().Row(), 1 + page);
    EXPECT_TRUE(f.grid().isRowSelected(1 + page));
    EXPECT_EQ(f.grid().getSelCount(), 1);
    f.key(Qt::Key_End);
    EXPECT_EQ(f.grid().Row(), 60);
    // End scrolls far enough that row 60 lies within the visible rows.
    EXPECT_GE(f.grid().TopRow() + page - 1, 60);
    f.key(Qt::Key_PageUp);
    // PageUp from the last row goes back exactly one page.
    EXPECT_EQ(f.grid().Row(), 60 - page);
}

TEST(GridInput, HeaderClicksReportTheColumnAndLeaveTheSelection)
{
    GridFixture f(6);
    f.click(2);
    QSignalSpy clicked(&f.grid(), &TkvStringGrid::headerClicked);
    QHeaderView *header = f.grid().horizontalHeader();
    // This point is 5 pixels inside column 1's left edge, at half the header height, in header
    // viewport coordinates.
    const QPoint onColumn1(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn1);
    // A ctrl click is reported as well, but neither click touches the rows.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, onColumn1);
    ASSERT_EQ(clicked.count(), 2);
    // The first signal argument is the clicked column index.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(f.selection(), "010000");
    EXPECT_EQ(f.grid().Row(), 2);
}

TEST(GridInput, AnEmptyGridTakesEveryEventWithoutSelecting)
{
    GridFixture f(0);
    ASSERT_EQ(f.grid().RowCount(), 2); // one empty row, as an empty list shows
    f.grid().dragSelect = true;
    // The fixture has no display rows, so the row helpers are bypassed and the empty row 1 is
    // clicked directly.
    const QPoint row1 = f.grid().CellRect(0, 1).center();
    QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, Qt::ShiftModifier, row1);
    QTest::mouseClick(f.grid().viewport(), Qt::RightButton, {}, row1);
    // Each navigation key is sent with Shift, which in the other tests extends a selection.
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown})
        f.key(key, Shift);
    f.key(Qt::Key_A, Ctrl);
    f.wheel(2);
    EXPECT_EQ(f.grid().getSelCount(), 0);
    EXPECT_EQ(f.grid().getSelLstSize(), 0);
    // The current row stays on the empty row.
    EXPECT_EQ(f.grid().Row(), 1);
}

} // namespace
