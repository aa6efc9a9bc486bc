// libFuzzer target: any bytes as the safety autosequence file.
#include "tests/Guardplan/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    guardplanfuzz::safetyAutoFile(data, size);
    return 0;
}
