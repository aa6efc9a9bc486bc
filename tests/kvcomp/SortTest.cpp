// The sort item and the display list it builds, up to a grid of 20,000 rows.

#include "Components/kvcomp/TkvSort.h"
#include "Components/kvcomp/TkvStringGrid.h"
#include "Components/kvcomp/TkvStringGridModel.h"
#include "tests/kvcomp/GridFixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<TkvSort> textItems(const std::vector<std::string> &texts)
{
    std::vector<TkvSort> items(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        items[i].setTextKey(texts[i], static_cast<int>(i));
    return items;
}

TEST(Sort, ClearedStateCopyAndKeys)
{
    TkvSort item;
    EXPECT_EQ(item.text(), "");
    EXPECT_EQ(item.number(), 0);
    EXPECT_EQ(item.row(), -1);
    item.setTextKey("abc", 4);
    item.setNumberKey(2.5, 7); // keeps the text
    EXPECT_EQ(item.text(), "abc");
    EXPECT_EQ(item.row(), 7);
    TkvSort copy(item), assigned;
    assigned.assign(item);
    EXPECT_EQ(copy.text(), "abc");
    EXPECT_EQ(assigned.number(), 2.5);
    EXPECT_EQ(assigned.row(), 7);
    item.clear();
    EXPECT_EQ(item.text(), "");
    EXPECT_EQ(item.number(), 0);
    EXPECT_EQ(item.row(), -1);
    EXPECT_EQ(copy.row(), 7);
}

TEST(Sort, EqualTextsInRowOrderAscendingAndReversedDescending)
{
    const std::vector<std::string> texts = {"beta", "ALPHA", "Beta", "alpha", "BETA", "gamma"};
    EXPECT_EQ(sortedRows(textItems(texts), &TkvSort::textLess, true), (std::vector<int>{1, 3, 0, 2, 4, 5}));
    EXPECT_EQ(sortedRows(textItems(texts), &TkvSort::textLess, false), (std::vector<int>{5, 4, 2, 0, 3, 1}));
}

TEST(Sort, EqualNumbersInRowOrder)
{
    const std::vector<double> numbers = {3, 1, 3, -2, 1, 3};
    std::vector<TkvSort> items(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        items[i].setNumberKey(numbers[i], static_cast<int>(i));
    EXPECT_EQ(sortedRows(items, &TkvSort::numberLess, true), (std::vector<int>{3, 1, 4, 0, 2, 5}));
    EXPECT_EQ(sortedRows(items, &TkvSort::numberLess, false), (std::vector<int>{5, 2, 0, 4, 1, 3}));
}

TEST(Sort, CompareTextAboveAscii)
{
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"\xE9t\xE9", "\xC9T\xC9", 0},   // été, ÉTÉ
        {"\xFF", "\x9F", 0},             // ÿ, Ÿ
        {"\xE4pfel", "Zebra", 1},        // äpfel after Zebra: by the upper-cased bytes
        {"Stra\xDF" "e", "STRASSE", 1},  // ß has no single upper-case letter and stays
        {"abc", "ABCD", -1},             // a text that starts the other comes first
        {"", "a", -1},
    };
    for (const Case &c : cases) {
        TkvSort a, b;
        a.setTextKey(c.a, 0);
        b.setTextKey(c.b, 1);
        const int order = TkvSort::compareText(a, b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(TkvSort::textLess(a, b), c.sign < 0 || (c.sign == 0)) << c.a << " / " << c.b;
    }
}

TEST(Sort, RebuildsTheGridsDisplayList)
{
    TkvStringGrid grid;
    grid.addDispLst(9); // replaced, not extended
    sortDisplayList(grid, textItems({"b", "c", "a"}), &TkvSort::textLess, true);
    ASSERT_EQ(grid.getDispLstSize(), 3);
    EXPECT_EQ(grid.getDispLst(0), 2);
    EXPECT_EQ(grid.getDispLst(1), 0);
    EXPECT_EQ(grid.getDispLst(2), 1);
}

// 20,000 rows of 9 columns: filled, sorted and scrolled to the end, the texts held by the grid's
// model and no object made per cell (which is what keeps it fast; the time is not asserted here,
// as the machine's load would decide it).
TEST(Sort, TwentyThousandRowsFillSortAndScroll)
{
    constexpr int kRows = 20000, kCols = 9;
    kvtest::GridFixture f(0, kCols, QSize(700, 400));
    TkvStringGrid &grid = f.grid();
    std::vector<QStringList> data(kRows);
    std::vector<TkvSort> items(kRows);
    for (int i = 0; i < kRows; ++i) {
        for (int c = 0; c < kCols; ++c)
            data[i] << QString("R%1C%2").arg((i * 7919) % kRows, 5, 10, QChar('0')).arg(c);
        items[i].setTextKey(data[i][0].toStdString(), i);
    }
    sortDisplayList(grid, std::move(items), &TkvSort::textLess, true);
    grid.setRowCount(kRows + 1);
    for (int position = 0; position < kRows; ++position)
        grid.setRowCells(position + 1, data[grid.getDispLst(position)]);
    grid.setSelLstSize();
    const int childrenBefore = static_cast<int>(grid.findChildren<QObject *>().size());
    QTest::keyClick(&grid, Qt::Key_End);
    QApplication::processEvents();

    EXPECT_EQ(grid.cellModel().rowCount(), kRows);
    EXPECT_EQ(grid.cellModel().columnCount(), kCols);
    EXPECT_EQ(grid.Cells(0, 1), "R00000C0");
    EXPECT_EQ(grid.Cells(8, kRows), QString("R%1C8").arg(kRows - 1));
    EXPECT_EQ(grid.Row(), kRows);
    EXPECT_TRUE(grid.isRowSelected(kRows));
    EXPECT_GE(grid.TopRow() + grid.VisibleRowCount() - 1, kRows);
    EXPECT_EQ(static_cast<int>(grid.findChildren<QObject *>().size()), childrenBefore);
    EXPECT_LT(childrenBefore, 40);
}

} // namespace
