// Bytes the analyzer sends that nobody asked for: an answer longer than asked for, and the rest of a
// get that was cancelled or timed out. Whatever it sent unasked must never be read as the reply to
// the next command, on any carrier.

#include "Communications/StaleByteDiscard.h"
#include "tests/Communications/LinkFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>

using namespace linktest;

namespace {

class StaleBytesTest : public ::testing::TestWithParam<Carrier> {};

// An upload and a download on one link, against an analyzer that says 5,000 bytes more at the end of
// each answer: every get receives what it would from a clean analyzer, every put arrives whole, and
// no command finds the extra bytes of the one before. A pseudo-terminal's line holds 4 KB, and the
// kernel hands on the rest of a longer write from a worker that a loaded machine can hold back for
// longer than the quiet time; there the analyzer says 3,000 bytes more, so that an answer's last
// block and its extra bytes reach the line together.
TEST_P(StaleBytesTest, AnswersLongerThanAskedForLeaveEveryExchangeAsACleanOne)
{
    kvsim::Faults talkative;
    talkative.extraAfterReply = GetParam() == Carrier::Pty ? 3000 : 5000;
    SimulatedAnalyzer sim(GetParam());
    sim.analyzer.setFaults(talkative);
    const std::vector<uint8_t> table = pattern(174 * 264, 21);
    const std::vector<uint8_t> autosequences = pattern(27 * 264, 22);
    sim.analyzer.setImage("UIN", table);
    OpenLink link(sim);

    std::vector<uint8_t> kvi(264);
    ASSERT_EQ(0, link.layer->getData("GKVI\r", 5, kvi.data(), 1));
    EXPECT_EQ(sim.analyzer.image("KVI"), kvi);
    std::vector<uint8_t> received(174 * 264);
    ASSERT_EQ(0, link.layer->getData("GUIN\r", 5, received.data(), 174));
    EXPECT_EQ(table, received);
    ASSERT_EQ(0, link.layer->putData("PASQ\r", 5, autosequences.data(), 27)) << "the go-ahead is the analyzer's own";
    EXPECT_EQ(autosequences, sim.analyzer.image("ASQ"));
    std::vector<uint8_t> back(27 * 264);
    ASSERT_EQ(0, link.layer->getData("GASQ\r", 5, back.data(), 27));
    EXPECT_EQ(autosequences, back);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "PASQ", "GASQ"}), sim.analyzer.commandLog());
}

// The analyzer keeps sending the rest of a get the PC gave up on. On the same link (a cancel leaves
// it open) and on the next link to the same analyzer (a serial line keeps what the PC did not read;
// a new TCP connection and a new opening of the simulated USB device start clean), the next
// command still receives its own answer.
TEST_P(StaleBytesTest, TheRestOfAGetThePcGaveUpOnIsNeverTakenForTheNextAnswer)
{
    struct Case {
        const char *name;
        bool timedOut; // else cancelled after 160 packets of 174
        bool reopened;
    };
    const Case cases[] = {
        {"cancelled, same link", false, false},
        {"cancelled, next link", false, true},
        {"timed out, next link", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAnalyzer sim(GetParam());
        addTestCommands(sim.analyzer, c.timedOut ? 3 : 174);
        kvsim::Faults faults;
        // Slower than the link's time-out for each block, so that the PC gives up at the first one
        // while the analyzer goes on answering.
        faults.answerDelayMs = c.timedOut ? 150 : 0;
        sim.analyzer.setFaults(faults);
        if (GetParam() == Carrier::Tcp)
            sim.settings.ethernet.timeout = 2000; // the connect keeps its own time-out
        auto link = std::make_unique<OpenLink>(sim, c.timedOut ? 100 : 2000);
        std::vector<uint8_t> image(174 * 264);
        if (c.timedOut) {
            EXPECT_THROW(link->layer->getData("GTST\r", 5, image.data(), 3), TcommTimeoutException);
        } else {
            // Late, so that the rest fits the serial line's receive buffer whole and is all there
            // to drop when the next link opens.
            link->module->cancelAtProgress = 1 + 160;
            EXPECT_THROW(link->layer->getData("GTST\r", 5, image.data(), 174), ToperationCancelledException);
        }
        // The next command goes once the analyzer has sent the rest: the quiet time cannot tell a
        // pause of the analyzer's from the end of what it sends.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.timedOut ? 3 * 150 + 200 : 200));
        if (c.reopened) {
            link.reset();
            link = std::make_unique<OpenLink>(sim);
        } else {
            link->module->cancelAtProgress = -1;
            link->module->cancel = false;
        }
        const std::vector<uint8_t> kvi = pattern(264, 25);
        sim.analyzer.setImage("KVI", kvi);
        std::vector<uint8_t> received(264);
        ASSERT_EQ(0, link->layer->getData("GKVI\r", 5, received.data(), 1));
        EXPECT_EQ(kvi, received);
        EXPECT_EQ((std::vector<std::string>{"GTST", "GKVI"}), sim.analyzer.commandLog());
    }
}

// An analyzer that says more a moment after each answer, as a trailer it sends late or a USB chip's
// next delivery would bring it: when the link has read the answer nothing more waits, yet the next
// command still waits the quiet time from the answer's last byte and drops what comes meanwhile. The
// simulated USB device holds the extra bytes back from the moment the link takes the answer's last
// byte, so that the pause is the same on a loaded machine.
TEST(StaleBytesAfterAPauseTest, BytesAMomentAfterAnAnswerAreNeverTakenForTheNextAnswer)
{
    SimulatedAnalyzer sim(Carrier::Usb);
    addTestCommands(sim.analyzer, 3);
    kvsim::Faults late;
    late.extraAfterReply = 200;
    late.extraPauseMs = 12;
    sim.analyzer.setFaults(late);
    OpenLink link(sim);

    std::vector<uint8_t> kvi(264);
    ASSERT_EQ(0, link.layer->getData("GKVI\r", 5, kvi.data(), 1));
    EXPECT_EQ(sim.analyzer.image("KVI"), kvi);
    const std::vector<uint8_t> sent = pattern(3 * 264, 26);
    ASSERT_EQ(0, link.layer->putData("PTST\r", 5, sent.data(), 3)) << "after a get";
    EXPECT_EQ(sent, sim.analyzer.image("TST"));
    std::vector<uint8_t> back(3 * 264);
    ASSERT_EQ(0, link.layer->getData("GTST\r", 5, back.data(), 3)) << "after a put";
    EXPECT_EQ(sent, back);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PTST", "GTST"}), sim.analyzer.commandLog());
}

// Bytes still on their way when the link opens (the rest of a transfer given up on, held in the USB
// chip's latency buffer) that show a few milliseconds after the open, before the analyzer has said
// anything: the first command waits for the quiet counted from the open, so neither a get's block nor
// a put's go-ahead is ever taken from them. The simulated USB device shows them a fixed time after
// the open, so that a loaded machine reaching the first command late changes nothing.
TEST(StaleBytesAfterOpeningTest, BytesOnTheirWayAtTheOpenAreNeverTakenForTheFirstReply)
{
    for (const bool put : {false, true}) {
        SCOPED_TRACE(put ? "a put first" : "a get first");
        SimulatedAnalyzer sim(Carrier::Usb);
        addTestCommands(sim.analyzer, 3);
        sim.usb()->leaveOnTheWay(kvsim::extraBytes(600), 15);
        OpenLink link(sim);
        if (put) {
            const std::vector<uint8_t> sent = pattern(3 * 264, 27);
            ASSERT_EQ(0, link.layer->putData("PTST\r", 5, sent.data(), 3));
            EXPECT_EQ(sent, sim.analyzer.image("TST"));
            EXPECT_EQ((std::vector<std::string>{"PTST"}), sim.analyzer.commandLog());
        } else {
            std::vector<uint8_t> kvi(264);
            ASSERT_EQ(0, link.layer->getData("GKVI\r", 5, kvi.data(), 1));
            EXPECT_EQ(sim.analyzer.image("KVI"), kvi);
            EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim.analyzer.commandLog());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, StaleBytesTest, ::testing::Values(Carrier::Tcp, Carrier::Pty, Carrier::Usb),
                         [](const auto &info) { return std::string(carrierName(info.param)); });

// A TCP link whose analyzer never stops sending once babbling is set. Real pacing cannot promise
// an unbroken stream on a loaded machine, so the line itself has bytes waiting at every look.
class BabblingLink : public RecordingModule {
public:
    using RecordingModule::RecordingModule;
    bool babbling = false;

protected:
    uint32_t ethernetBytesAvailable() override
    {
        return babbling ? 64 : RecordingModule::ethernetBytesAvailable();
    }
    int ethernetRead(void *buffer, uint32_t length) override
    {
        if (!babbling)
            return RecordingModule::ethernetRead(buffer, length);
        std::memset(buffer, 'x', length);
        return 0;
    }
};

// An analyzer that goes on sending after its answer for longer than the link waits: the next
// command is not sent, the link is closed and the layer reports a reply it could not read.
TEST(StaleBytesLimitTest, AnAnalyzerThatNeverStopsFailsTheNextCommandWithinTheLimit)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    VSIcommClass holder;
    BabblingLink module(&holder, sim.mode, 300, 264, &sim.settings, false);
    TDataCommClass layer(&holder, sim.mode, 300, 264, &sim.settings, &module, false);
    layer.initialize();
    ASSERT_EQ(600u, module.discardLimitMs());

    std::vector<uint8_t> kvi(264);
    ASSERT_EQ(0, layer.getData("GKVI\r", 5, kvi.data(), 1));
    module.babbling = true;
    std::vector<uint8_t> table(174 * 264);
    const long long ms = millisecondsOf([&] { EXPECT_EQ(-2, layer.getData("GUIN\r", 5, table.data(), 174)); });
    EXPECT_GE(ms, 600);
    EXPECT_LT(ms, 2000);
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim.analyzer.commandLog());
    module.babbling = false;
    EXPECT_EQ(-1, layer.writeData("GKVI\r", 5)) << "the link is closed";
}

// The discard's own rules, on a line that a test drives.
class ScriptedLine : public kvlink::StaleByteDiscard::Line {
public:
    int64_t waiting() override { return endless ? 10 : int64_t(bytes); }
    bool read(void *, uint32_t length) override
    {
        if (!endless)
            bytes -= length;
        ++reads;
        return true;
    }
    bool cancelled() override { return cancel; }

    bool endless = false;
    uint32_t bytes = 0;
    bool cancel = false;
    int reads = 0;
};

TEST(StaleByteDiscardTest, QuietLineStillSendingAndCancel)
{
    using Outcome = kvlink::StaleByteDiscard::Outcome;
    {
        SCOPED_TRACE("bytes waiting are read, then the line must stay quiet for the quiet time");
        kvlink::StaleByteDiscard discard;
        ScriptedLine line;
        line.bytes = 10000;
        const long long ms = millisecondsOf([&] { EXPECT_EQ(Outcome::Quiet, discard.discard(line, 1000)); });
        EXPECT_EQ(0u, line.bytes);
        EXPECT_GE(ms, kvlink::StaleByteDiscard::quietMs);
        EXPECT_EQ(Outcome::Quiet, discard.discard(line, 1000));
        EXPECT_LT(millisecondsOf([&] { discard.discard(line, 1000); }), kvlink::StaleByteDiscard::quietMs)
            << "a line already quiet is not waited for again";
    }
    {
        SCOPED_TRACE("a line that never stops ends at the limit");
        kvlink::StaleByteDiscard discard;
        ScriptedLine line;
        line.endless = true;
        const long long ms = millisecondsOf([&] { EXPECT_EQ(Outcome::StillSending, discard.discard(line, 100)); });
        EXPECT_GE(ms, 100);
        EXPECT_LT(ms, 1000);
    }
    {
        SCOPED_TRACE("a cancel ends it at once");
        kvlink::StaleByteDiscard discard;
        ScriptedLine line;
        line.endless = true;
        line.cancel = true;
        EXPECT_EQ(Outcome::Cancelled, discard.discard(line, 5000));
        EXPECT_EQ(0, line.reads);
    }
}

} // namespace
