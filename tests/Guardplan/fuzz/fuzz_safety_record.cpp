// Fuzz target: any record shown on its standard's page and stored back.
#include "tests/Guardplan/fuzz/FuzzHarness.h"

#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include <QApplication>
#include <cstdlib>

namespace {

// The pages, built once on the offscreen platform; they live as long as the process.
TSafetyAutoPages &pages()
{
    static int argc = 1;
    static char name[] = "fuzz_safety_record";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto *application = new QApplication(argc, argv);
        // A box would wait for a user: any box is a finding.
        kv::setMessageBoxHandler([](const kv::MessageBoxCall &) -> int { std::abort(); });
        return application;
    }();
    static TSafetyAutoPages *built = (static_cast<void>(app), new TSafetyAutoPages(nullptr));
    return *built;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    guardplanfuzz::shownRecord(pages(), data, size);
    return 0;
}
