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

// Both orders must be strict whatever the ties, or the sort's result is undefined: no item before
// itself, never two items each before the other, and two rows always in some order, one way only,
// transitively. The descending order is the ascending one reversed, rows included.
TEST(Sort, EveryOrderIsStrictOverTiesAndDescendingIsAscendingReversed)
{
    // Ties everywhere: texts that differ only in letter case, numbers that are equal (0 and -0).
    const char *const texts[] = {"same", "SAME", "Same", "", "other", "OTHER"};
    const double numbers[] = {1, 0, -0.0, 1, 2.5, 0};
    std::vector<TkvSort> items(30);
    for (int row = 0; row < int(items.size()); ++row) {
        items[std::size_t(row)].setTextKey(texts[row % 6], row);
        items[std::size_t(row)].setNumberKey(numbers[row % 6], row);
    }

    const std::pair<const char *, TkvSortLess> orders[] = {{"text", &TkvSort::textLess},
                                                            {"number", &TkvSort::numberLess}};
    for (const auto &[name, less] : orders) {
        int reflexive = 0, symmetric = 0, unordered = 0, intransitive = 0;
        for (const TkvSort &a : items) {
            reflexive += less(a, a);
            for (const TkvSort &b : items) {
                const bool ab = less(a, b);
                const bool ba = less(b, a);
                symmetric += ab && ba;
                unordered += a.row() != b.row() && !ab && !ba;
                for (const TkvSort &c : items)
                    intransitive += ab && less(b, c) && !less(a, c);
            }
        }
        EXPECT_EQ(0, reflexive) << name << ": an item before itself";
        EXPECT_EQ(0, symmetric) << name << ": two items each before the other";
        EXPECT_EQ(0, unordered) << name << ": two rows without an order";
        EXPECT_EQ(0, intransitive) << name << ": a before b before c, but not a before c";

        std::vector<int> reversed = sortedRows(items, less, true);
        ASSERT_EQ(items.size(), reversed.size()) << name;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, sortedRows(items, less, false)) << name;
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
