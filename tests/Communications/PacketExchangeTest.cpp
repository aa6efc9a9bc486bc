// The packet layer against the simulated analyzer over every carrier: the handshake, puts and gets
// with their bytes compared on both sides, and the progress values.

#include "tests/Communications/LinkFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>
#include <map>

using namespace linktest;

namespace {

// Runs the packet layer's gets and puts against the simulated analyzer, first over each of TCP,
// pseudo-terminal and USB, then over TCP alone for replies, time-outs, cancel and argument checks.
// Each test builds a SimulatedAnalyzer, optionally gives it Faults, opens an OpenLink whose layer
// does the exchange and whose module records progress values and wait polls, and compares the
// analyzer's image with the bytes sent or received. A put of n blocks records 30 and then 50 + k *
// 40 / n for each block k, and a get records 50 followed by the same values. Reply faults are
// keyed by reply number: 0 for the go-ahead, 1 to n - 1 for the packet replies and n for the last
// reply.
class PacketExchangeTest : public ::testing::TestWithParam<Carrier> {};

TEST_P(PacketExchangeTest, HandshakeThenInstructionsAndAutosequencesAsAnUploadSendsThem)
{
    SimulatedAnalyzer sim(GetParam());
    // 174 and 27 blocks of 264 bytes.
    const std::vector<uint8_t> instructions = pattern(174 * 264, 1);
    const std::vector<uint8_t> autosequences = pattern(27 * 264, 2);
    OpenLink link(sim);

    // Prefilled with 0xAA so any byte the get fails to write shows up in the comparison.
    std::vector<uint8_t> kvi(264, 0xAA);
    ASSERT_EQ(0, link.layer->getData("GKVI\r", 5, kvi.data(), 1));
    EXPECT_EQ(sim.analyzer.image("KVI"), kvi);
    // A one-block get records 50 and then 50 + 1 * 40 / 1 = 90.
    EXPECT_EQ((std::vector<int>{50, 90}), link.module->progress);

    // Cleared so that the put's values are counted alone.
    link.module->progress.clear();
    ASSERT_EQ(0, link.layer->putData("PUIN\r", 5, instructions.data(), 174));
    EXPECT_EQ(instructions, sim.analyzer.image("UIN"));
    // 174 blocks give 175 values: 30 first, then 50 + 1 * 40 / 174 = 50, rising to 50 + 174 * 40 /
    // 174 = 90.
    ASSERT_EQ(175u, link.module->progress.size());
    EXPECT_EQ(30, link.module->progress.front());
    EXPECT_EQ(50, link.module->progress[1]);
    EXPECT_EQ(90, link.module->progress.back());

    ASSERT_EQ(0, link.layer->putData("PASQ\r", 5, autosequences.data(), 27));
    EXPECT_EQ(autosequences, sim.analyzer.image("ASQ"));
    // The analyzer logs each command without its carriage return, in the order received.
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ"}), sim.analyzer.commandLog());
    // Only the two puts count as completed puts; the handshake was a get.
    EXPECT_EQ(2, sim.analyzer.completedPuts());
}

TEST_P(PacketExchangeTest, GetOfTheInstructionTableReceivesEveryBlockInOrder)
{
    SimulatedAnalyzer sim(GetParam());
    const std::vector<uint8_t> table = pattern(174 * 264, 3);
    sim.analyzer.setImage("UIN", table);
    OpenLink link(sim);

    // Prefilled with 0x55 for the same reason as the handshake buffer.
    std::vector<uint8_t> received(174 * 264, 0x55);
    ASSERT_EQ(0, link.layer->getData("GUIN\r", 5, received.data(), 174));
    EXPECT_EQ(table, received);
    ASSERT_EQ(175u, link.module->progress.size());
    EXPECT_EQ(50, link.module->progress[0]);
    // 40 / 174 is 0 in integer arithmetic, so the second value is still 50.
    EXPECT_EQ(50 + 40 / 174, link.module->progress[1]);
    EXPECT_EQ(90, link.module->progress.back());
}

TEST_P(PacketExchangeTest, SinglePacketPutMustBeAnsweredWithStar)
{
    SimulatedAnalyzer sim(GetParam());
    // Gives the analyzer the TST commands, sized here to one block.
    addTestCommands(sim.analyzer, 1);
    const std::vector<uint8_t> block = pattern(264, 4);
    {
        // This first link is closed at the end of its scope, before the faults are set and a
        // second link is opened.
        OpenLink link(sim);
        EXPECT_EQ(0, link.layer->putData("PTST\r", 5, block.data(), 1));
        EXPECT_EQ(block, sim.analyzer.image("TST"));
    }
    kvsim::Faults faults;
    // For one block, reply 1 is the last reply, where a star is due, so a C with its carriage
    // return there must give -2.
    faults.replies[1] = "C\r";
    sim.analyzer.setFaults(faults);
    OpenLink link(sim);
    EXPECT_EQ(-2, link.layer->putData("PTST\r", 5, block.data(), 1));
}

// The name generator names each instance after its carrier.
INSTANTIATE_TEST_SUITE_P(Carriers, PacketExchangeTest, ::testing::Values(Carrier::Tcp, Carrier::Pty, Carrier::Usb),
                         [](const auto &info) { return std::string(carrierName(info.param)); });

// --- replies, time-outs and cancel, over TCP ---

struct WrongReplyCase {
    const char *name;
    // Number of blocks in the PTST put, which also fixes which reply number is the last one.
    int blocks;
    std::map<int, std::string> replies;
    // What putData must return: 0 when accepted, -2 when a reply is rejected.
    int expected;
};

class ReplyTest : public ::testing::TestWithParam<WrongReplyCase> {};

TEST_P(ReplyTest, ReplyDecidesTheResultAndAWrongOneClosesTheLink)
{
    const WrongReplyCase &c = GetParam();
    SimulatedAnalyzer sim(Carrier::Tcp);
    addTestCommands(sim.analyzer, uint32_t(c.blocks));
    kvsim::Faults faults;
    faults.replies = c.replies;
    sim.analyzer.setFaults(faults);
    OpenLink link(sim);
    const std::vector<uint8_t> data = pattern(size_t(c.blocks) * 264, 5);

    EXPECT_EQ(c.expected, link.layer->putData("PTST\r", 5, data.data(), uint32_t(c.blocks)));
    // A write after the put shows whether the link is still open: 0 if so, -1 once it has been
    // closed.
    const int writeAfter = link.layer->writeData("GKVI\r", 5);
    if (c.expected == 0)
        EXPECT_EQ(0, writeAfter) << "the link stays open after an accepted put";
    else
        EXPECT_EQ(-1, writeAfter) << "a wrong reply closes the link";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(WrongReplyCase{"GoAheadStarThenAnyByte", 2, {{0, "*X"}}, 0},
                      WrongReplyCase{"GoAheadAnyByteThenCR", 2, {{0, "Z\r"}}, 0},
                      WrongReplyCase{"GoAheadXX", 2, {{0, "XX"}}, -2},
                      WrongReplyCase{"PacketReplyXX", 3, {{2, "XX"}}, -2},
                      WrongReplyCase{"PacketReplyCWithoutCR", 3, {{1, "CX"}}, -2},
                      WrongReplyCase{"CWhereStarIsDue", 3, {{3, "C\r"}}, -2},
                      WrongReplyCase{"StarWhereCIsDue", 3, {{1, "*\r"}}, -2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PacketLayerTest, ThirdWaitingByteStaysQueuedForTheNextReply)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    addTestCommands(sim.analyzer, 2);
    kvsim::Faults faults;
    // The go-ahead carries a third byte, C, and reply 1 is only a carriage return, so the put can
    // succeed only if that C stays queued and is read as the start of the packet reply.
    faults.replies = {{0, "*\rC"}, {1, "\r"}};
    sim.analyzer.setFaults(faults);
    OpenLink link(sim);
    const std::vector<uint8_t> data = pattern(2 * 264, 6);
    EXPECT_EQ(0, link.layer->putData("PTST\r", 5, data.data(), 2));
}

TEST(PacketLayerTest, SilentAnalyzerTimesOutAfterTheWaitStepsOfItsDirection)
{
    struct Case {
        const char *name;
        bool put;
        int steps;  // of the 2000 ms time-out
        int stepMs;
    };
    // A get polls 40 times at 50 ms and a put 200 times at 10 ms; both add up to the 2000 ms
    // time-out.
    const Case cases[] = {
        {"a get waits for its packet", false, 40, 50},
        {"a put waits for its go-ahead", true, 200, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAnalyzer sim(Carrier::Tcp);
        kvsim::Faults faults;
        // The silent analyzer does not answer, so every wait runs to its end.
        faults.silent = true;
        sim.analyzer.setFaults(faults);
        OpenLink link(sim);
        std::vector<uint8_t> block = pattern(264, 7);
        const long long ms = millisecondsOf([&] {
            if (c.put) {
                EXPECT_THROW(link.layer->putData("PUIN\r", 5, block.data(), 1), TcommTimeoutException);
            } else {
                EXPECT_THROW(link.layer->getData("GKVI\r", 5, block.data(), 1), TcommTimeoutException);
            }
        });
        // polls counts the module's wait steps, so it must match the step count exactly.
        EXPECT_EQ(c.steps, link.module->polls);
        EXPECT_GE(ms, c.steps * c.stepMs);
        EXPECT_LT(ms, c.steps * c.stepMs + 1500);
        EXPECT_EQ(-1, link.layer->writeData("GKVI\r", 5)) << "the time-out closes the link";
    }
}

TEST(PacketLayerTest, AnalyzerThatStopsAfterPacketFiveTimesOutInThatPacketsWait)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kvsim::Faults faults;
    faults.silentAfterBlocks = 4;
    sim.analyzer.setFaults(faults);
    OpenLink link(sim);
    const std::vector<uint8_t> data = pattern(27 * 264, 8);
    EXPECT_THROW(link.layer->putData("PASQ\r", 5, data.data(), 27), TcommTimeoutException);
    // Progress stopped at packet 5: 30, then 50 + k * 40 / 27 for k = 1..5.
    EXPECT_EQ(6u, link.module->progress.size());
    // 5 * 40 / 27 = 200 / 27 = 7 in integer arithmetic, so the last value is 57.
    EXPECT_EQ(50 + 5 * 40 / 27, link.module->progress.back());
    // The time-out has closed the link.
    EXPECT_EQ(-1, link.layer->writeData("GKVI\r", 5));
}

TEST(PacketLayerTest, ShortTimeOutsStillWaitOneStep)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kvsim::Faults faults;
    faults.silent = true;
    sim.analyzer.setFaults(faults);
    // The connect keeps its own time-out; only the waits of the exchange get the short one.
    sim.settings.ethernet.timeout = 2000;
    {
        OpenLink link(sim, 30);
        std::vector<uint8_t> kvi(264);
        // A time-out below one step still waits one poll rather than none.
        const long long ms = millisecondsOf(
            [&] { EXPECT_THROW(link.layer->getData("GKVI\r", 5, kvi.data(), 1), TcommTimeoutException); });
        EXPECT_EQ(1, link.module->polls) << "T = 30 ms waits one step of 50 ms";
        EXPECT_GE(ms, 50);
    }
    {
        // At 5 ms a put uses its 10 ms step; a 50 ms step would break the upper bound below.
        OpenLink link(sim, 5);
        const std::vector<uint8_t> data = pattern(264, 9);
        const long long ms = millisecondsOf(
            [&] { EXPECT_THROW(link.layer->putData("PUIN\r", 5, data.data(), 1), TcommTimeoutException); });
        EXPECT_EQ(1, link.module->polls) << "T = 5 ms waits one step of 10 ms";
        EXPECT_GE(ms, 10);
        EXPECT_LT(ms, 50) << "one step of 10 ms, not one of 50";
    }
}

TEST(PacketLayerTest, AnswerSlowerThanTheTimeOutIsATimeOut)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    sim.settings.ethernet.timeout = 2000;
    kvsim::Faults faults;
    // The answer comes 300 ms after the command, later than the 100 ms exchange time-out, which a
    // get spends in two 50 ms steps.
    faults.answerDelayMs = 300;
    sim.analyzer.setFaults(faults);
    OpenLink link(sim, 100);
    std::vector<uint8_t> kvi(264);
    EXPECT_THROW(link.layer->getData("GKVI\r", 5, kvi.data(), 1), TcommTimeoutException);
}

TEST(PacketLayerTest, CancelRaisesAtTheFirstWaitStepWithoutClosingTheLink)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    OpenLink link(sim);
    // The cancel flag is set before any exchange, so each call throws as soon as it reaches its
    // first wait.
    link.module->cancel = true;
    std::vector<uint8_t> kvi(264);
    EXPECT_THROW(link.layer->getData("GKVI\r", 5, kvi.data(), 1), ToperationCancelledException);
    const std::vector<uint8_t> data = pattern(27 * 264, 10);
    EXPECT_THROW(link.layer->putData("PASQ\r", 5, data.data(), 27), ToperationCancelledException);
    EXPECT_EQ(0, link.layer->writeData("GKVI\r", 5)) << "cancel leaves the link open";
    // The state stays Open, unlike after a time-out or a wrong reply.
    EXPECT_EQ(TgenericCommmunicationsModule::Open, link.module->getState());
}

TEST(PacketLayerTest, EmptyArgumentsAndMissingModule)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    OpenLink link(sim);
    std::vector<uint8_t> buffer(264);
    // A get refuses a zero command length or block count with an exception, while a put reports
    // the same cases as -1.
    EXPECT_THROW(link.layer->getData("GKVI\r", 0, buffer.data(), 1), TinvalidDataLengthException);
    EXPECT_THROW(link.layer->getData("GKVI\r", 5, buffer.data(), 0), TinvalidDataLengthException);
    EXPECT_EQ(-1, link.layer->putData("PUIN\r", 0, buffer.data(), 1));
    EXPECT_EQ(-1, link.layer->putData("PUIN\r", 5, buffer.data(), 0));
    // The argument checks come before anything is written to the link.
    EXPECT_TRUE(sim.analyzer.commandLog().empty()) << "nothing is sent for empty arguments";

    // A recording module built with packet size 0 is handed to a second layer, which must refuse
    // to exchange over it.
    RecordingModule noPackets(&link.holder, TgenericCommmunicationsModule::EthernetMode, 2000, 0, &sim.settings, false);
    TDataCommClass layer(&link.holder, 3, 2000, 0, &sim.settings, &noPackets, false);
    EXPECT_THROW(layer.getData("GKVI\r", 5, buffer.data(), 1), TinvalidCommModuleException);
    EXPECT_THROW(layer.putData("PUIN\r", 5, buffer.data(), 1), TinvalidCommModuleException);
}

TEST(PacketLayerTest, SplitBlockIsReadWhole)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kvsim::Faults faults;
    faults.splitBlocks = true;
    sim.analyzer.setFaults(faults);
    const std::vector<uint8_t> kvi = pattern(264, 11);
    sim.analyzer.setImage("KVI", kvi);
    OpenLink link(sim);

    // The module's own read gathers both parts into one buffer.
    ASSERT_EQ(0, link.module->writeData("GKVI\r", 5));
    std::vector<uint8_t> direct(264, 0);
    // readData returns 0 only with all 264 bytes in the buffer, however many parts they arrived
    // in.
    ASSERT_EQ(0, link.module->readData(direct.data(), 264));
    EXPECT_EQ(kvi, direct);

    std::vector<uint8_t> viaLayer(264, 0);
    // The layer's get over the same split sending must give the same block.
    ASSERT_EQ(0, link.layer->getData("GKVI\r", 5, viaLayer.data(), 1));
    EXPECT_EQ(kvi, viaLayer);
}

TEST(PacketLayerTest, DroppedConnectionShowsTheDisconnectionAndTheWaitTimesOut)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kvsim::Faults faults;
    // After two blocks the analyzer drops the connection abortively, which raises the
    // disconnection event on the module's socket.
    faults.dropAfterBlocks = 2;
    faults.dropAbortive = true;
    sim.analyzer.setFaults(faults);
    OpenLink link(sim);
    kvtest::MessageBoxScript script;
    script.expect("An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error",
                  kv::MB_ICONSTOP);
    const std::vector<uint8_t> data = pattern(27 * 264, 12);
    // The put still ends in a time-out after the box, and the state is left Closed.
    EXPECT_THROW(link.layer->putData("PASQ\r", 5, data.data(), 27), TcommTimeoutException);
    EXPECT_EQ(TgenericCommmunicationsModule::Closed, link.module->getState());
}

TEST(PacketLayerTest, UnpluggedUsbDeviceIsNoDeviceAttached)
{
    auto analyzer = std::make_unique<kvsim::Analyzer>();
    kvsim::Faults faults;
    faults.silent = true;
    analyzer->setFaults(faults);
    auto usb = std::make_shared<kvsim::SimulatedUsb>(*analyzer);
    const auto previous = kv::ftdi::setUsbBackend(usb);
    {
        TcommSettings settings = usbCommSettings();
        VSIcommClass holder;
        TDataCommClass layer(&holder, TgenericCommmunicationsModule::UsbMode, 2000, 264, &settings, nullptr, false);
        layer.initialize();
        ASSERT_EQ(0, layer.writeData("GKVI\r", 5));
        // Unplugging after a successful write checks that the next calls notice the missing
        // device.
        usb->unplugAll();
        EXPECT_THROW(layer.bytesAvailable(), TnoDeviceAttachedException);
        EXPECT_EQ(-1, layer.writeData("GKVI\r", 5));
    }
    kv::ftdi::setUsbBackend(previous);
}

} // namespace

// A get long enough to fill the PC's receive buffer many times over: reading one whole block at a
// time, the layer must leave the analyzer room to send until the last block.
TEST(PacketLayerTest, FiveHundredBlockGetOverTcpArrivesWhole)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    // 500 blocks of 264 bytes, 132000 in all, as the TSP image.
    const std::vector<uint8_t> procedures = pattern(500 * 264, 9);
    sim.analyzer.setImage("TSP", procedures);
    OpenLink link(sim);

    std::vector<uint8_t> received(500 * 264, 0x55);
    // One GTSP command; the layer reads block by block until all 500 have arrived.
    ASSERT_EQ(0, link.layer->getData("GTSP\r", 5, received.data(), 500));

    EXPECT_EQ(procedures, received);
    // 500 blocks give 501 progress values, the last being 50 + 500 * 40 / 500 = 90.
    EXPECT_EQ(501u, link.module->progress.size());
    EXPECT_EQ(90, link.module->progress.back());
    EXPECT_EQ((std::vector<std::string>{"GTSP"}), sim.analyzer.commandLog());
    // The qualified call runs the base module's bytesAvailable even if the recording module
    // overrides it, and must find no byte beyond the 500 blocks.
    EXPECT_EQ(0u, link.module->TgenericCommmunicationsModule::bytesAvailable()) << "nothing more than was asked for";
}
