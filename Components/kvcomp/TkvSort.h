#pragma once
// TkvSort: one item of a grid owner's sort. It holds a text key or a number key and the data index
// ("row") it stands for. The owner makes one item per displayed data item, sorts them with
// sortDisplayList() and the grid shows the rows in the resulting order.
//
// Equal keys keep their data order (the sort is stable and ties fall back to the row), so a
// descending sort, being the ascending one reversed, lists equal keys in reverse data order.

#include "Platform/Export.h"

#include <string>
#include <vector>

class TkvStringGrid;

class KV_EXPORT TkvSort {
public:
    TkvSort() = default;
    TkvSort(const TkvSort &) = default;
    TkvSort &operator=(const TkvSort &) = default;
    void assign(const TkvSort &other) { *this = other; }

    // Empty text, number 0, row -1.
    void clear();
    // Text and number are Windows-1252 bytes and a number; each setter leaves the other key alone.
    void setTextKey(const std::string &text, int row);
    void setNumberKey(double number, int row);

    const std::string &text() const { return text_; }
    double number() const { return number_; }
    int row() const { return row_; }

    // Case-insensitive in the user's letter order: negative, 0 or positive.
    static int compareText(const TkvSort &a, const TkvSort &b);
    static bool textLess(const TkvSort &a, const TkvSort &b);
    static bool numberLess(const TkvSort &a, const TkvSort &b);

private:
    std::string text_;
    double number_ = 0;
    int row_ = -1;
};

// Sorts the items stably with `less`, reverses them when not ascending, and makes their rows the
// grid's display list in that order.
using TkvSortLess = bool (*)(const TkvSort &, const TkvSort &);
KV_EXPORT void sortDisplayList(TkvStringGrid &grid, std::vector<TkvSort> items, TkvSortLess less, bool ascending);
// The same order as a list of rows, for owners that keep their own display order.
KV_EXPORT std::vector<int> sortedRows(std::vector<TkvSort> items, TkvSortLess less, bool ascending);
