// Fuzz target: any record printed on the recording printer.
#include "tests/Guardplan/fuzz/FuzzHarness.h"
#include "tests/Guardplan/fuzz/PrintHarness.h"

#include "tests/support/RecordingPrinter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    guardplanfuzz::ensureApplication();
    auto installed = kvtest::RecordingPrinter::install();
    guardplanfuzz::printedRecord(installed->printer(), data, size);
    return 0;
}
