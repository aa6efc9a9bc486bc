// Fuzz target: any record shown on its standard's page and stored back.
#include "tests/Guardplan/fuzz/FuzzHarness.h"

#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    guardplanfuzz::ensureApplication();
    // Built once, after the application and destroyed before it.
    static const std::unique_ptr<TSafetyAutoPages> pages = std::make_unique<TSafetyAutoPages>(nullptr);
    guardplanfuzz::shownRecord(*pages, data, size);
    return 0;
}
