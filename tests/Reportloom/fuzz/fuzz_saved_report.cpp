/*
 * libFuzzer entry that hands each generated input to the saved-report check.
 */
#include "tests/Reportloom/fuzz/ReportloomFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    reportloomfuzz::savedReport(data, size);
    return 0;
}
