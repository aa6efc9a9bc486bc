#include "Plugins/Assetbook/EquipRowOrder.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <algorithm>
#include <utility>

namespace {

// Keys in shown order, stably sorted, reversed for descending, back into positions.
template <typename Key, typename Less>
void orderRows(std::vector<Key> &keys, Less less, bool ascending, std::vector<std::uint32_t> &rowIndex)
{
    std::stable_sort(keys.begin(), keys.end(), less);
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i)
        rowIndex[i] = keys[i].index;
}

} // namespace

std::string testProcTitle(const TestProcTitles &titles, int number)
{
    const auto found = titles.find(number);
    return found == titles.end() ? std::string() : found->second;
}

void sortRowIndex(const std::vector<TequipRec> &records, const TestProcTitles &titles, TfieldDesignator field,
                  bool ascending, std::vector<std::uint32_t> &rowIndex)
{
    if (field == FieldRecordNumber) {
        struct Position {
            std::uint32_t index;
        };
        std::vector<Position> keys;
        keys.reserve(rowIndex.size());
        for (std::uint32_t position : rowIndex)
            keys.push_back({position});
        orderRows(keys, [](const Position &a, const Position &b) { return a.index < b.index; }, ascending, rowIndex);
    } else if (field == FieldTestProc) {
        std::vector<TtestRecIndexSortStruct> keys;
        keys.reserve(rowIndex.size());
        for (std::uint32_t position : rowIndex)
            keys.push_back({position, records[position].testProcedure()});
        orderRows(keys, lessTestProc, ascending, rowIndex);
    } else if (field == FieldTestProcTitle) {
        std::vector<TtestRecTitleSortStruct> keys;
        keys.reserve(rowIndex.size());
        for (std::uint32_t position : rowIndex)
            keys.emplace_back(position, testProcTitle(titles, records[position].testProcedure()));
        orderRows(keys, lessTitle, ascending, rowIndex);
    } else {
        const int text = field < TequipRec::FieldCount ? field : 0;
        std::vector<TsortignRec> keys;
        keys.reserve(rowIndex.size());
        for (std::uint32_t position : rowIndex)
            keys.push_back({records[position].field(text), position});
        orderRows(keys, lessText, ascending, rowIndex);
    }
}

std::vector<std::uint32_t> searchRecords(const std::vector<TequipRec> &records, const TestProcTitles &titles,
                                         const RecordSearch &search)
{
    const auto orGeneral = [&search](const std::string &text) { return text.empty() ? search.general : text; };
    const std::pair<TfieldDesignator, std::string> searches[] = {
        {1, orGeneral(search.description)}, {2, orGeneral(search.manufacturer)}, {3, orGeneral(search.model)},
        {0, search.general},                {FieldTestProcTitle, search.general}, {4, search.general},
        {5, search.general},                {6, search.general},
    };
    // Titles in lower case once, not once per record.
    std::map<int, std::string> lowerTitles;
    for (const auto &[number, title] : titles)
        lowerTitles[number] = kv::AnsiLowerCase(title);
    std::vector<char> taken(records.size(), 0);
    std::vector<std::uint32_t> matches;
    for (const auto &[field, text] : searches) {
        if (text.empty())
            continue;
        const std::string wanted = kv::AnsiLowerCase(text);
        for (std::uint32_t position = 0; position < records.size(); ++position) {
            if (taken[position])
                continue;
            const TequipRec &record = records[position];
            const std::string haystack = field == FieldTestProcTitle
                ? testProcTitle(lowerTitles, record.testProcedure())
                : kv::AnsiLowerCase(record.field(field));
            if (haystack.find(wanted) != std::string::npos) {
                taken[position] = 1;
                matches.push_back(position);
            }
        }
    }
    return matches;
}
