#include "tests/Reportloom/fuzz/ReportloomFuzzHarness.h"

#include "Components/kvcomp/TkvSort.h"
#include "Platform/AnsiText.h"
#include "Plugins/Reportloom/RecordList.h"
#include "Plugins/Reportloom/TestRecords.h"
#include "Plugins/Reportloom/TextTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace reportloomfuzz {

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void recordList(const std::uint8_t *data, std::size_t size)
{
    KVI kvi{};
    std::memcpy(&kvi, data, std::min(size, sizeof kvi));
    const std::size_t rest = size > sizeof kvi ? size - sizeof kvi : 0;
    const int count = std::min<int>(kvi.recordCount, MAX_TEST_RECORDS);
    std::vector<TEST_REC> records(count);
    const std::size_t recordBytes = std::min(rest, records.size() * sizeof(TEST_REC));
    if (recordBytes > 0)
        std::memcpy(records.data(), data + sizeof kvi, recordBytes);

    // The search key: the identification text, as a user could have typed anything.
    const std::string key = kv::AnsiUpperCase(recordText(kvi.analyzerId));
    std::vector<std::vector<std::string>> cells;
    for (int d = 0; d < count; ++d) {
        cells.push_back(recordCells(records[d], d));
        check(cells.back().size() == 9);
        check(cells.back()[1].size() <= 18 && cells.back()[3].size() <= 12 + 1 + 10);
        const long long dateKey = dateTimeKey(cells.back()[3]);
        check(dateKey >= 0 && dateKey <= 99991299999999LL);
        recordMatches(records[d], key);
        for (const ECG_STEP &step : records[d].ecgSteps) {
            check(ecgWaveName(step.code).size() == (step.code == 0 ? 0u : 31u));
            check(ecgScaleName(step.code).size() == 5);
        }
        sequenceName(records[d].procType);
    }
    for (int col = 0; col < 9; ++col) {
        std::vector<TkvSort> items(count);
        for (int d = 0; d < count; ++d) {
            if (col == 0 || col == 3)
                items[d].setNumberKey(col == 0 ? d : static_cast<double>(dateTimeKey(cells[d][3])), d);
            else
                items[d].setTextKey(cells[d][col], d);
        }
        const bool byNumber = col == 0 || col == 3;
        std::vector<int> rows = sortedRows(items, byNumber ? &TkvSort::numberLess : &TkvSort::textLess, col % 2 == 0);
        std::sort(rows.begin(), rows.end());
        for (int d = 0; d < count; ++d)
            check(rows[d] == d);
    }
}

} // namespace reportloomfuzz
