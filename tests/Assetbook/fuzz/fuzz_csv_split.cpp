#include "tests/Assetbook/fuzz/EquipFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    equipfuzz::csvSplit(data, size);
    return 0;
}
