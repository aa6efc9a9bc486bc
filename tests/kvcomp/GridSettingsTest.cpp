// Column widths and sort state in the ini file, and the last column filling the grid.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "tests/kvcomp/GridFixture.h"
#include "tests/support/TempDirTest.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// TempDirTest supplies path and writeFile, used here for the ini files.
class GridSettingsTest : public kvtest::TempDirTest {};

// Includes the last column, so an equal ClientWidth shows that the last column fills exactly the
// rest.
int widthSum(const TkvStringGrid &grid)
{
    int sum = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        sum += grid.ColWidths(col);
    return sum;
}

TEST_F(GridSettingsTest, RoundTripThroughTheIniFile)
{
    kv::TIniFile ini(path("kvgrid.ini"));
    {
        kvtest::GridFixture f(4, 4);
        f.grid().setColWidths(0, 70);
        f.grid().setColWidths(1, 90);
        f.grid().setColWidths(2, 110);
        f.grid().sortCol = 2;
        f.grid().ascending = false;
        f.grid().saveGridSettings(&ini);
    }
    // Keys sit in a section named after the grid's object name, one COL_n_WIDTH per column.
    EXPECT_EQ(ini.ReadString("sgSamples", "COL_1_WIDTH", ""), "90");
    EXPECT_FALSE(ini.ValueExists("sgSamples", "COL_3_WIDTH")); // the last column fills the rest
    // ascending = false is stored as "0".
    EXPECT_EQ(ini.ReadString("sgSamples", "ASCENDING", ""), "0");

    kvtest::GridFixture f(4, 4);
    f.grid().loadGridSettings(&ini);
    EXPECT_EQ(f.grid().ColWidths(0), 70);
    EXPECT_EQ(f.grid().ColWidths(1), 90);
    EXPECT_EQ(f.grid().ColWidths(2), 110);
    EXPECT_EQ(f.grid().sortCol, 2);
    EXPECT_FALSE(f.grid().ascending);
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
}

TEST_F(GridSettingsTest, EmptyFileGivesTheDefaults)
{
    kv::TIniFile ini(path("empty.ini"));
    kvtest::GridFixture f(4, 4);
    f.grid().sortCol = 3;
    f.grid().ascending = false;
    f.grid().loadGridSettings(&ini);
    // Default width is one part in ColCount + 1. With four columns and a ClientWidth of 390,
    // columns 0..2 get 78 each and the last takes 156.
    const int expected = f.grid().ClientWidth() / 5;
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(f.grid().ColWidths(col), expected) << col;
    // Values set before loading are reset to sortCol 0 and ascending, because the file has neither
    // key.
    EXPECT_EQ(f.grid().sortCol, 0);
    EXPECT_TRUE(f.grid().ascending);
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
}

// An editor loads its grid's settings while it builds itself, before its layout has given the grid a
// size; the defaults then come from the width the grid is shown with.
TEST_F(GridSettingsTest, DefaultsLoadedBeforeAGridInALayoutIsShownFitItsShownWidth)
{
    kv::TIniFile ini(path("empty.ini"));
    QWidget owner;
    auto *layout = new QVBoxLayout(&owner);
    auto *grid = new TkvStringGrid(&owner);
    grid->setObjectName("sgSamples");
    grid->setColCount(5);
    grid->setRowCount(3);
    layout->addWidget(grid);
    grid->loadGridSettings(&ini);
    grid->setColWidths(1, 77); // an owner's own width, given after loading
    owner.resize(700, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // Five columns, so one part in six. Exceeding 90 shows it comes from the shown 700-pixel width
    // rather than from a grid that had no size yet.
    const int expected = grid->ClientWidth() / 6;
    EXPECT_GT(expected, 90);
    for (int col : {0, 2, 3})
        EXPECT_EQ(grid->ColWidths(col), expected) << col;
    EXPECT_EQ(grid->ColWidths(1), 77);
    EXPECT_EQ(widthSum(*grid), grid->ClientWidth());
}

TEST_F(GridSettingsTest, BadValuesGiveAUsableGrid)
{
    struct Case {
        const char *width0, *width1, *sortBy, *ascending;
        int width0After; // -1: the default width
        int sortCol;
        bool ascendingAfter;
    };
    // Widths must parse as integers from 4 to 8192, so 9000, 0 and 1e3 fall back to the default.
    // sortBy is kept only in -1..3 for four columns, and any ascending text but "0" gives true.
    const Case cases[] = {
        {"abc", "", "x", "yes", -1, 0, true},
        {"-5", "0", "12", "7", -1, 0, true},
        {"99999999999", "100000", "-2", "0", -1, 0, false},
        {"80", "1e3", "-1", "-1", 80, -1, true},
        {"9000", "$50", "3", "", -1, 3, true},
    };
    for (const Case &c : cases) {
        // Lines end in CRLF, and every key is written even when its value is empty.
        writeFile("bad.ini", std::string("[sgSamples]\r\nCOL_0_WIDTH=") + c.width0 + "\r\nCOL_1_WIDTH=" + c.width1 +
                                 "\r\nCOL_SORTBY=" + c.sortBy + "\r\nASCENDING=" + c.ascending + "\r\n");
        kv::TIniFile ini(path("bad.ini"));
        // A fresh grid for each case, so no width or sort state carries over.
        kvtest::GridFixture f(4, 4);
        f.grid().loadGridSettings(&ini);
        const int fallback = f.grid().ClientWidth() / 5;
        for (int col = 0; col < 3; ++col) {
            // Every stored column stays between 4 and 8192 pixels whatever the file holds.
            EXPECT_GE(f.grid().ColWidths(col), 4) << c.width0 << " col " << col;
            EXPECT_LE(f.grid().ColWidths(col), 8192) << c.width0 << " col " << col;
        }
        EXPECT_EQ(f.grid().ColWidths(0), c.width0After < 0 ? fallback : c.width0After) << c.width0;
        EXPECT_EQ(f.grid().sortCol, c.sortCol) << c.sortBy;
        EXPECT_EQ(f.grid().ascending, c.ascendingAfter) << c.ascending;
    }
}

TEST(GridLayout, LastColumnFillsTheWidthAfterColumnAndGridResizes)
{
    kvtest::GridFixture f(3, 3, QSize(400, 200));
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
    // Widening column 0 shrinks the last column, keeping the sum at ClientWidth.
    f.grid().setColWidths(0, 150);
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
    f.grid().resize(600, 200);
    QApplication::processEvents();
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
    // The grid resize grew only the last column.
    EXPECT_EQ(f.grid().ColWidths(0), 150);
    // Rows enough for a scroll bar: the last column gives way to it.
    f.grid().setRowCount(200);
    QApplication::processEvents();
    EXPECT_EQ(widthSum(f.grid()), f.grid().ClientWidth());
    // Columns wider than the grid leave the last one as it is.
    const int last = f.grid().ColWidths(2);
    f.grid().setColWidths(0, 700);
    // Column 0 at 700 already exceeds ClientWidth, so the last column is not shrunk to fit.
    EXPECT_EQ(f.grid().ColWidths(2), last);
}

} // namespace
