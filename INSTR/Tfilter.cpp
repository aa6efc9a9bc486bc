/*
 * Chooses and orders the table positions an instruction editor lists. apply() first drops entries
 * whose category is neither a capital letter nor a blank and, unless includeOpCodeA is set, those
 * with op code 'A'; it then keeps the entries in the category and op-code selections and sorts
 * them by sortColumn. The table and category map passed to apply() stay in table and categoryMap,
 * which sortKey() reads.
 */
#include "INSTR/Tfilter.h"

#include "INSTR/InstructionNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool contains(const std::vector<char> &set, char c)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

bool isShownCategory(char c)
{
    return (c >= 'A' && c <= 'Z') || c == ' ';
}

char upper(char c)
{
    // Cast through unsigned char first, since toupper on a negative char value is undefined.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Byte by byte as unsigned bytes; a text that is a beginning of the other comes first.
int compareBytes(const std::string &a, const std::string &b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter text comes first, so "AB" precedes "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int Tfilter::reset()
{
    categories.clear();
    opCodes.clear();
    sortColumn = Unsorted;
    table = nullptr;
    categoryMap = nullptr;
    return 0;
}

void Tfilter::apply(const std::vector<TInstr> &newTable, std::vector<int> &result,
                    TcategoryMap &newCategoryMap)
{
    table = &newTable;
    categoryMap = &newCategoryMap;
    result.clear();
    // A code above 6 gives an empty result, not an unsorted one.
    if (sortColumn > OpCodeDescending)
        return;
    std::vector<int> positions = selected(candidates());
    if (positions.empty())
        return;
    sortPositions(positions);
    // result is assigned only after the sort, so a lookup that throws leaves it as cleared above.
    result = std::move(positions);
}

std::vector<int> Tfilter::candidates() const
{
    std::vector<int> positions;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const TInstr &entry = (*table)[i];
        if (!isShownCategory(entry.category))
            continue;
        if (!includeOpCodeA && entry.opCode == 'A')
            continue;
        positions.push_back(static_cast<int>(i));
    }
    return positions;
}

std::vector<int> Tfilter::selected(const std::vector<int> &positions) const
{
    std::vector<int> shown;
    for (int position : positions) {
        const TInstr &entry = (*table)[static_cast<std::size_t>(position)];
        if (!categories.empty() && !contains(categories, entry.category))
            continue;
        if (!opCodes.empty() && !contains(opCodes, entry.opCode))
            continue;
        shown.push_back(position);
    }
    return shown;
}

Tfilter::SortKey Tfilter::sortKey(std::uint8_t code, int position) const
{
    const TInstr &entry = (*table)[static_cast<std::size_t>(position)];
    SortKey key;
    key.position = position;
    key.opCode = static_cast<signed char>(entry.opCode);
    if (code == CategoryAscending || code == CategoryDescending) {
        key.first = getCategoryName(*categoryMap, entry.category);
        key.second = getOpCodeName(entry.opCode);
    } else if (code == OpCodeAscending || code == OpCodeDescending) {
        // The op-code order needs no name, but an op code whose upper case has no definition
        // still fails the way every name-based order does.
        (void)getOpCodeName(upper(entry.opCode));
        key.second = getCategoryName(*categoryMap, entry.category);
    }
    return key;
}

bool Tfilter::precedes(std::uint8_t code, const SortKey &a, const SortKey &b)
{
    switch (code) {
    case EntryAscending:
        // Positions are unique, so this order needs no tie-break.
        return a.position < b.position;
    case CategoryAscending:
        if (const int c = compareBytes(a.first, b.first))
            return c < 0;
        break;
    case OpCodeAscending:
        if (a.opCode != b.opCode)
            return a.opCode < b.opCode;
        break;
    case EntryDescending:
    case CategoryDescending:
    case OpCodeDescending:
        // Each descending code is one above its ascending code: code 4 becomes precedes(3, b, a).
        return precedes(static_cast<std::uint8_t>(code - 1), b, a);
    default:
        return false; // unsorted: the table order stays
    }
    // The category sort falls through to the op-code name and the op-code sort to the category
    // text; after that, the position decides.
    if (const int c = compareBytes(a.second, b.second))
        return c < 0;
    return a.position < b.position;
}

void Tfilter::sortPositions(std::vector<int> &positions) const
{
    const std::uint8_t code = sortColumn;
    // Unsorted keeps the candidates in table order.
    if (code == Unsorted)
        return;
    // Every key is built before the sort, so a failing name lookup leaves nothing half sorted.
    std::vector<SortKey> keys;
    keys.reserve(positions.size());
    for (int position : positions)
        keys.push_back(sortKey(code, position));
    // Since no two keys tie, std::sort gives the same order a stable sort would.
    std::sort(keys.begin(), keys.end(),
              [code](const SortKey &a, const SortKey &b) { return precedes(code, a, b); });
    for (std::size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].position;
}
