/*
 * Holds sort keys together with the data rows they stand for, orders them, and turns that order
 * into the grid's display list.
 */
#include "Components/kvcomp/TkvSort.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"

#include <algorithm>

void TkvSort::clear()
{
    text_.clear();
    number_ = 0;
    row_ = -1;
}

void TkvSort::setTextKey(const std::string &text, int row)
{
    text_ = text;
    row_ = row;
}

void TkvSort::setNumberKey(double number, int row)
{
    number_ = number;
    row_ = row;
}

int TkvSort::compareText(const TkvSort &a, const TkvSort &b)
{
    return kv::AnsiCompareText(a.text_, b.text_);
}

bool TkvSort::textLess(const TkvSort &a, const TkvSort &b)
{
    const int order = compareText(a, b);
    // Ties fall back to the row. For example, rows 5 and 2 with equal text always come out as 2,
    // 5, whatever their input order.
    return order < 0 || (order == 0 && a.row_ < b.row_);
}

bool TkvSort::numberLess(const TkvSort &a, const TkvSort &b)
{
    return a.number_ < b.number_ || (a.number_ == b.number_ && a.row_ < b.row_);
}

std::vector<int> sortedRows(std::vector<TkvSort> items, TkvSortLess less, bool ascending)
{
    // A stable sort plus the row tie-break means the result does not depend on where equal keys
    // started in items.
    std::stable_sort(items.begin(), items.end(), less);
    if (!ascending)
        std::reverse(items.begin(), items.end());
    std::vector<int> rows;
    rows.reserve(items.size());
    for (const TkvSort &item : items)
        rows.push_back(item.row());
    return rows;
}

void sortDisplayList(TkvStringGrid &grid, std::vector<TkvSort> items, TkvSortLess less, bool ascending)
{
    const std::vector<int> rows = sortedRows(std::move(items), less, ascending);
    // The display list is replaced, not merged, so a row left out of items is no longer shown.
    grid.clearDispLst();
    for (int row : rows)
        grid.addDispLst(row);
}
