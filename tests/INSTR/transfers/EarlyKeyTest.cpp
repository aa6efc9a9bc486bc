// The table transfers of the autosequence editors under their real boxes and dialogs, each closed
// by a key posted the moment it appears, against an analyzer that stops answering in the middle of
// the first command: every box and dialog still comes in its order, the tables keep their content,
// and the next transfer runs as the first.

#include "tests/INSTR/transfers/TransferFixture.h"

#include "INSTR/TableTransfers.h"
#include "INSTR/TransferFlags.h"
#include "INSTR/TransferImages.h"
#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/TempDirTest.h"

using namespace transfertest;

namespace {

using kvtest::KeyedDialogs;
using namespace kvtest::transferwindows;

constexpr std::uint8_t Flags = TransferInstructions | TransferAutosequences;

class EarlyKeyTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        kvtest::chooseEthernet(simulator.address());
    }

    TransferTables tables() { return {&local.instructions, &local.procedures, &local.testers, &local.inspection}; }

    // Runs the transfer with the windows expected in order; downloaded tells whether a download
    // completed.
    KeyedDialogs::Outcome transfer(bool upload, const std::vector<KeyedDialogs::Window> &windows, bool &downloaded)
    {
        return KeyedDialogs::run(windows, [&] {
            if (upload)
                uploadTables(tables(), Flags, &host.info, {});
            else
                downloaded = downloadTables(tables(), Flags, &host.info);
        });
    }

    kvtest::LoopbackAnalyzer simulator;
    Host host;
    Tables local = sampleTables(3);
};

TEST_F(EarlyKeyTest, EveryBoxAndDialogOfAStalledTransferHoldsWhenOneIsClosedAsItAppears)
{
    const std::string s = Settings, p = Progress;
    const auto returned = KeyedDialogs::returned;
    const auto leftAlone = KeyedDialogs::leftAlone;
    struct Case {
        const char *what;
        bool upload;
        std::vector<KeyedDialogs::Window> windows;
        KeyedDialogs::Events events;
        KeyedDialogs::Events boxes;
    };
    const KeyedDialogs::Window errorBoxAndCancelBeneath = KeyedDialogs::returnedAlsoBeneath("Error", p);
    const KeyedDialogs::Events stalled = {"+" + s, "-" + s, "+" + p, "+Error", "-Error", "-" + p};
    const std::vector<Case> cases = {
        {"download, the error box closed as it appears", false, {returned(s), leftAlone(p), returned("Error")},
         stalled, {TimeoutBox}},
        {"download, the progress dialog's Cancel pressed as it appears", false,
         {returned(s), returned(p), returned("Error")}, {"+" + s, "-" + s, "+" + p, "-" + p, "+Error", "-Error"},
         {CancelledBox}},
        {"download, Cancel pressed beneath the error box as it appears", false,
         {returned(s), leftAlone(p), errorBoxAndCancelBeneath}, stalled, {TimeoutBox}},
        {"download, the settings dialog left with Escape as it appears", false, {KeyedDialogs::escaped(s)},
         {"+" + s, "-" + s}, {}},
        {"upload, the error box closed as it appears", true, {returned(s), leftAlone(p), returned("Error")}, stalled,
         {TimeoutBox}},
        {"upload, Cancel pressed beneath the error box as it appears", true,
         {returned(s), leftAlone(p), errorBoxAndCancelBeneath}, stalled, {TimeoutBox}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        local = sampleTables(3);
        kvsim::Faults faults;
        faults.silentAfterBlocks = 1;
        simulator.analyzer.setFaults(faults);
        bool downloaded = true;
        const KeyedDialogs::Outcome outcome = transfer(c.upload, c.windows, downloaded);
        EXPECT_EQ(c.events, outcome.events);
        EXPECT_EQ(c.boxes, outcome.boxes);
        EXPECT_TRUE(c.upload || !downloaded);
        EXPECT_TRUE(buildInstructionImage(sampleTables(3).instructions) == buildInstructionImage(local.instructions))
            << "the tables keep their content";

        // The next transfer shows every dialog again and completes.
        simulator.analyzer.setFaults({});
        const std::size_t start = simulator.analyzer.commandLog().size();
        downloaded = false;
        EXPECT_EQ((KeyedDialogs::Events{"+" + s, "-" + s, "+" + p, "-" + p}),
                  transfer(c.upload, {returned(s), leftAlone(p)}, downloaded).events);
        using Commands = std::vector<std::string>;
        const Commands commands = c.upload ? Commands{"GKVI", "PUIN", "PASQ"} : Commands{"GKVI", "GUIN", "GASQ"};
        EXPECT_EQ(commands, simulator.commandsSince(start));
        EXPECT_TRUE(c.upload || downloaded);
    }
}

} // namespace
