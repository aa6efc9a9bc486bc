/*
 * Four fuzz entries each turn raw bytes into the structures or strings a Reportloom reader
 * expects, run that reader, and end the process through check when an output breaks a size or
 * ordering rule. A short input fills what it reaches and leaves the rest of each structure
 * value-initialized, so every entry accepts any size, zero included. recordList and reportText lay
 * the bytes straight over KVI, TEST_REC, PR_DATA and instruction records. fileName splits text at
 * NULs, and savedReport goes through a temporary file because readSavedReport takes a path. The
 * entries share no state and may run in any order.
 */
#include "tests/Reportloom/fuzz/ReportloomFuzzHarness.h"

#include "Components/kvcomp/TkvSort.h"
#include "Platform/AnsiText.h"
#include "Plugins/Reportloom/RecordList.h"
#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/SafetyForm.h"
#include "Plugins/Reportloom/TestRecords.h"
#include "Plugins/Reportloom/TextTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace reportloomfuzz {

namespace {

// Aborts instead of asserting, so the rule holds in every build mode and libFuzzer records the
// input as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void recordList(const std::uint8_t *data, std::size_t size)
{
    KVI kvi{};
    // Copies at most sizeof kvi bytes; with fewer, the rest of kvi stays zero from the brace
    // initializer.
    std::memcpy(&kvi, data, std::min(size, sizeof kvi));
    const std::size_t rest = size > sizeof kvi ? size - sizeof kvi : 0;
    // The record count comes from the fuzzed block itself, capped at MAX_TEST_RECORDS so the
    // vector stays bounded.
    const int count = std::min<int>(kvi.recordCount, MAX_TEST_RECORDS);
    std::vector<TEST_REC> records(count);
    // Bytes after the block fill the records in order, and records the input does not reach stay
    // value-initialized. With one and a half records' worth of bytes, record 0 is full, record 1
    // is half filled and any later record is untouched.
    const std::size_t recordBytes = std::min(rest, records.size() * sizeof(TEST_REC));
    if (recordBytes > 0)
        std::memcpy(records.data(), data + sizeof kvi, recordBytes);

    // The search key: the identification text, as a user could have typed anything.
    const std::string key = kv::AnsiUpperCase(recordText(kvi.analyzerId));
    std::vector<std::vector<std::string>> cells;
    for (int d = 0; d < count; ++d) {
        cells.push_back(recordCells(records[d], d));
        // Every row has nine cells, and cells 1 and 3 must stay within the shown lengths whatever
        // the record holds.
        check(cells.back().size() == 9);
        check(cells.back()[1].size() <= 18 && cells.back()[3].size() <= 12 + 1 + 10);
        // The date cell is parsed back into a number, which must stay non-negative and under the
        // ceiling for any text the formatter produced.
        const long long dateKey = dateTimeKey(cells.back()[3]);
        check(dateKey >= 0 && dateKey <= 99991299999999LL);
        // Run only so the sanitizers see it; its result is not checked.
        recordMatches(records[d], key);
        for (const ECG_STEP &step : records[d].ecgSteps) {
            // Every ECG step is named, used or not. Code 0 gives an empty wave name, any other
            // code gives a 31-character one, and scale names are 5 characters.
            check(ecgWaveName(step.code).size() == (step.code == 0 ? 0u : 31u));
            check(ecgScaleName(step.code).size() == 5);
        }
        // Also run for the sanitizers only.
        sequenceName(records[d].procType);
    }
    // Sorts by each of the nine columns. Columns 0 and 3 sort by number, using the row index and
    // the date key, and the others sort by cell text.
    for (int col = 0; col < 9; ++col) {
        std::vector<TkvSort> items(count);
        for (int d = 0; d < count; ++d) {
            if (col == 0 || col == 3)
                items[d].setNumberKey(col == 0 ? d : static_cast<double>(dateTimeKey(cells[d][3])), d);
            else
                items[d].setTextKey(cells[d][col], d);
        }
        const bool byNumber = col == 0 || col == 3;
        // The third argument alternates with the column, so both values of that flag are
        // exercised.
        std::vector<int> rows = sortedRows(items, byNumber ? &TkvSort::numberLess : &TkvSort::textLess, col % 2 == 0);
        // Sorting the returned rows back must give 0 to count-1. That proves each row comes back
        // exactly once, with none lost or doubled, whatever the key order.
        std::sort(rows.begin(), rows.end());
        for (int d = 0; d < count; ++d)
            check(rows[d] == d);
    }
}

void reportText(const std::uint8_t *data, std::size_t size)
{
    KVI kvi{};
    TEST_REC record{};
    std::size_t at = 0;
    // take copies what is left, up to the bytes asked, and advances at. A short input fills the
    // first structures and leaves later ones zero, and because at never passes size, size - at
    // cannot wrap.
    const auto take = [&](void *target, std::size_t bytes) {
        const std::size_t n = std::min(bytes, size - at);
        std::memcpy(target, data + at, n);
        at += n;
    };
    take(&kvi, sizeof kvi);
    take(&record, sizeof record);
    // Half the remaining bytes, in whole PR_DATA items and capped at MAX_PROCEDURE_ITEMS, go to
    // procedure items, and the master table gets the rest. With 1000 bytes left and 40-byte items,
    // that is 1000 / 40 / 2 = 12 items.
    std::vector<PR_DATA> items(std::min<std::size_t>((size - at) / sizeof(PR_DATA) / 2, MAX_PROCEDURE_ITEMS));
    if (!items.empty())
        take(items.data(), items.size() * sizeof(PR_DATA));
    InstructionTables tables;
    // Flagged present even when the input leaves the table empty, so a present but empty master is
    // exercised too.
    tables.masterPresent = true;
    tables.master.resize((size - at) / INSTRUCTION_RECORD_SIZE);
    if (!tables.master.empty())
        take(tables.master.data(), tables.master.size() * INSTRUCTION_RECORD_SIZE);

    // A report built from any single record must reach at least 25 lines.
    const ReportLines lines = generateRecordReport(kvi, record, 0, items, tables);
    check(lines.size() >= 25);
    ReportLines safety;
    generateSafety(record, safety);
    for (const std::string &line : safety)
        check(line.size() <= 53);
}

void fileName(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    // With no NUL, the whole input is the name and date and time stay empty. With one NUL, second
    // is npos, and the huge count makes substr take everything after it as the date. For example,
    // "ab\0cd" gives name "ab", date "cd" and time "".
    const std::size_t first = input.find('\0');
    const std::size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    const std::string name = input.substr(0, first);
    const std::string date = first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1);
    const std::string time = second == std::string::npos ? std::string() : input.substr(second + 1);
    const std::string file = createFileName(name, date, "txt", time);
    // Whatever the parts, the name must end in the .txt extension.
    check(file.size() >= 4 && file.compare(file.size() - 4, 4, ".txt") == 0);
    // The leading part of the file name, as long as the stripped name, must hold none of these
    // characters, so stripping has to take each of them out.
    for (char c : std::string_view(" \\/*?\"<>|"))
        check(file.substr(0, std::min(file.size(), stripSpecialChars(name).size())).find(c) == std::string::npos);
}

void savedReport(const std::uint8_t *data, std::size_t size)
{
    char path[] = "/tmp/reportloom-fuzz-XXXXXX";
    // mkstemp gives a unique name so parallel fuzz jobs never share a file. The descriptor is
    // closed because the file is written again through ofstream by its path.
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return;
    ::close(fd);
    // The temporary ofstream flushes and closes at the end of the statement, before the reader
    // opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const ReportLines lines = readSavedReport(path);
    ::unlink(path);
    std::size_t kept = 0;
    for (const std::string &line : lines) {
        // Each line read back is at most 1025 characters, and their total may not exceed the input
        // size, so the reader adds no text of its own.
        check(line.size() <= 1025);
        kept += line.size();
    }
    check(kept <= size);
}

} // namespace reportloomfuzz
