#include "tests/INSTR/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzharness::autosequenceFile(data, size);
    return 0;
}
