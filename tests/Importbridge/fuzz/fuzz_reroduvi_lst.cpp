#include "tests/Importbridge/fuzz/ImportFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    importfuzz::checkLists(data, size);
    return 0;
}
