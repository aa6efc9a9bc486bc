/*
 * Builds one download from raw fuzzer bytes and checks the MUP line made from it. The bytes are
 * read in order: first the identification block, then the test record; the remaining bytes are
 * repeated to fill the item list, the test procedure image and both instruction tables. Each image
 * starts the pattern at a different offset, so they do not all get the same bytes. The line is
 * then written and checked against the rules the header names. A broken rule calls check, which
 * aborts so the fuzzer records the input.
 */
#include "tests/ImportbridgeExport/fuzz/ExportFuzzHarness.h"

#include "Plugins/Importbridge/Export/ExportBuffers.h"
#include "Plugins/Importbridge/Export/MupRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace exportfuzz {

namespace {

// A failed condition aborts rather than throwing or returning, because libFuzzer treats an abort
// as a crash and keeps the input.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// size bytes of the pattern repeated from the given start; zeros when there is no pattern.
std::vector<std::uint8_t> tiled(const std::uint8_t *pattern, std::size_t length, std::size_t start, std::size_t size)
{
    // The vector starts zeroed, so an empty pattern gives size zero bytes. Otherwise byte i is
    // pattern[(start + i) % length]: a pattern ABC with start 1 and size 4 gives B, C, A, B.
    std::vector<std::uint8_t> bytes(size, 0);
    if (length > 0)
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = pattern[(start + i) % length];
    return bytes;
}

std::vector<InstructionRecord> tableOf(const std::vector<std::uint8_t> &image)
{
    // Only whole records are made: an image of 2.5 records gives two, and the trailing half record
    // is dropped by the memcpy size.
    std::vector<InstructionRecord> table(image.size() / INSTRUCTION_RECORD_SIZE);
    std::memcpy(table.data(), image.data(), table.size() * INSTRUCTION_RECORD_SIZE);
    return table;
}

} // namespace

void mupRecord(const std::uint8_t *data, std::size_t size)
{
    importbridge::MupSources sources;
    TEST_REC record{};
    std::size_t at = 0;
    // n is capped by what is left, so at never passes size. Once the input runs out, take copies
    // nothing and the target keeps what it already held; a short input leaves the record partly or
    // wholly zero from record{}.
    const auto take = [&](void *target, std::size_t bytes) {
        const std::size_t n = std::min(bytes, size - at);
        std::memcpy(target, data + at, n);
        at += n;
    };
    take(&sources.kvi, sizeof sources.kvi);
    take(&record, sizeof record);
    const std::uint8_t *rest = data + at;
    const std::size_t restSize = size - at;

    // The analyzer's item count as it is, however large; only the items a download asks for exist.
    const std::size_t items = std::min<std::size_t>(sources.kvi.itemCount, MAX_PROCEDURE_ITEMS);
    const std::vector<std::uint8_t> itemImage = tiled(rest, restSize, 0, items * sizeof(PR_DATA));
    sources.items.resize(items);
    // With no items, data() may be null, so the copy is skipped.
    if (items > 0)
        std::memcpy(sources.items.data(), itemImage.data(), itemImage.size());
    sources.testProcedures = tiled(rest, restSize, 1, importbridge::TEST_PROCEDURE_IMAGE);
    // The master table's presence follows the low bit of the first firmware byte, so inputs reach
    // both the branch with the table and the one without.
    sources.instructions.masterPresent = (sources.kvi.firmwareVersion[0] & 1) == 0;
    sources.instructions.master = tableOf(tiled(rest, restSize, 2, importbridge::MASTER_TABLE_IMAGE));
    sources.instructions.proprietary = tableOf(tiled(rest, restSize, 3, importbridge::PROPRIETARY_TABLE_IMAGE));

    const std::string line = importbridge::generateMupLine(record, 0, sources);
    check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    check(std::count(line.begin(), line.end(), '"') % 2 == 0);
    // Every item is quoted, so the number of quote pairs is the number of items, and the line must
    // have at least 72 of them.
    check(std::count(line.begin(), line.end(), '"') / 2 >= 67 + 4 + 1);
    check(line.size() >= 4 && line.compare(line.size() - 4, 4, ",\"~\"") == 0);
}

} // namespace exportfuzz
