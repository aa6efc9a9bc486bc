// libFuzzer target: any record shown on its standard's page and stored back.
#include "tests/Guardplan/fuzz/FuzzHarness.h"

#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include <QApplication>
#include <cstdlib>

namespace {
TSafetyAutoPages *pages = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    // A box would wait for a user: any box is a finding.
    kv::setMessageBoxHandler([](const kv::MessageBoxCall &) -> int { std::abort(); });
    pages = new TSafetyAutoPages(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    guardplanfuzz::shownRecord(*pages, data, size);
    return 0;
}
