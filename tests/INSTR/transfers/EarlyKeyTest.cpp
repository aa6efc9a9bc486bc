// The table transfers of the autosequence editors under their real boxes and dialogs, each closed
// by a key posted the moment it appears, against an analyzer that stops answering in the middle of
// the first command: every box and dialog still comes in its order, the tables keep their content,
// and the next transfer runs as the first.

#include "tests/INSTR/transfers/TransferFixture.h"

#include "INSTR/TableTransfers.h"
#include "INSTR/TransferFlags.h"
#include "INSTR/TransferImages.h"
#include "tests/support/KeyedDialogs.h"
#include "tests/support/TempDirTest.h"

using namespace transfertest;

namespace {

using Events = std::vector<std::string>;
using kvtest::KeyedDialogs;
using Window = KeyedDialogs::Window;

constexpr char Settings[] = "Communication Settings";
constexpr char Progress[] = "Transfer Progress";
constexpr char TimeoutBox[] = "Error|Timeout Error.\nOperation Canceled.";
constexpr char CancelledBox[] = "Error|Operation Cancelled.";
constexpr std::uint8_t Flags = TransferInstructions | TransferAutosequences;

class EarlyKeyTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        struct : TcommStruct {
            void apply() override {}
        } aim;
        simulator.aim(aim);
        kvtest::chooseEthernet(std::to_string(aim.ipAddress[0]) + "." + std::to_string(aim.ipAddress[1]) + "." +
                               std::to_string(aim.ipAddress[2]) + "." + std::to_string(aim.ipAddress[3]));
    }

    TransferTables tables() { return {&local.instructions, &local.procedures, &local.testers, &local.inspection}; }

    // Runs the transfer with the windows expected in order; gives what happened to them.
    Events transfer(bool upload, const std::vector<Window> &windows, std::vector<std::string> *boxes = nullptr,
                    bool *downloaded = nullptr)
    {
        KeyedDialogs dialogs;
        dialogs.expect(windows);
        if (upload) {
            uploadTables(tables(), Flags, &host.info, {});
        } else {
            const bool completed = downloadTables(tables(), Flags, &host.info);
            if (downloaded)
                *downloaded = completed;
        }
        dialogs.verify();
        if (boxes)
            *boxes = dialogs.boxes();
        return dialogs.events();
    }

    std::vector<std::string> commandsSince(std::size_t start) const
    {
        const std::vector<std::string> log = simulator.analyzer.commandLog();
        return {log.begin() + std::ptrdiff_t(std::min(start, log.size())), log.end()};
    }

    Simulator simulator{Carrier::Tcp};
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
        std::vector<Window> windows;
        Events events;
        std::vector<std::string> boxes;
    };
    // A Return meant for the box that lands on the progress dialog beneath it presses Cancel there;
    // the box has its own Return right after.
    const Window errorBoxAndCancelBeneath = {"Error", {{p, Qt::Key_Return}, {"", Qt::Key_Return}}};
    const Events stalled = {"+" + s, "-" + s, "+" + p, "+Error", "-Error", "-" + p};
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
        std::vector<std::string> boxes;
        bool downloaded = true;
        EXPECT_EQ(c.events, transfer(c.upload, c.windows, &boxes, &downloaded));
        EXPECT_EQ(c.boxes, boxes);
        EXPECT_TRUE(c.upload || !downloaded);
        EXPECT_TRUE(buildInstructionImage(sampleTables(3).instructions) == buildInstructionImage(local.instructions))
            << "the tables keep their content";

        // The next transfer shows every dialog again and completes.
        simulator.analyzer.setFaults({});
        const std::size_t start = simulator.analyzer.commandLog().size();
        downloaded = false;
        EXPECT_EQ((Events{"+" + s, "-" + s, "+" + p, "-" + p}),
                  transfer(c.upload, {returned(s), leftAlone(p)}, nullptr, &downloaded));
        const Events commands = c.upload ? Events{"GKVI", "PUIN", "PASQ"} : Events{"GKVI", "GUIN", "GASQ"};
        EXPECT_EQ(commands, commandsSince(start));
        EXPECT_TRUE(c.upload || downloaded);
    }
}

} // namespace
