/*
 * Passes each libFuzzer input to the MUP line harness and always returns 0, as libFuzzer requires.
 */
#include "tests/ImportbridgeExport/fuzz/ExportFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    exportfuzz::mupRecord(data, size);
    return 0;
}
