/*
 * Prints one arbitrary record alone and then as the second of two, and aborts through require when
 * a job fails or a recorded line breaks the checked limits.
 */
#include "tests/Guardplan/fuzz/PrintHarness.h"

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/printing.h"
#include "tests/support/RecordingPrinter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace guardplanfuzz {

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void printedRecord(kvtest::RecordingPrinter &printer, const std::uint8_t *data, std::size_t size)
{
    // Two records on the heap, exactly as large as they are, so that a read past them is caught.
    auto records = std::make_unique<_SAFETY_AUTO[]>(2);
    // Zeroed first so that short input leaves zeros, and record 0 gets the default so the pair
    // joins a known record to the fuzzed one.
    std::memset(records.get(), 0, 2 * sizeof(_SAFETY_AUTO));
    std::memcpy(&records[1], data, std::min(size, sizeof(_SAFETY_AUTO)));
    setSafetyAutoDefault(&records[0]);

    // Only the pages added by this call are checked.
    const std::size_t pagesBefore = printer.pages().size();
    require(printOneSequence(&records[1], 24) == 0);
    require(printAllSequences(records.get(), 2) == 0);
    for (std::size_t p = pagesBefore; p < printer.pages().size(); ++p)
        for (const auto &text : printer.pages()[p].texts) {
            require(text.text.size() <= 127);
            require(text.y >= 200 && text.y < printer.PageHeight());
        }
}

} // namespace guardplanfuzz
