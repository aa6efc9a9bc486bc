#include "INSTR/InstSyncThread.h"
#include "INSTR/TransferImages.h"
#include "INSTR/TsyncCommStruct.h"
#include "Platform/MessageBox.h"
#include "Platform/SerialPort.h"
#include "tests/INSTR/transfers/TransferFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tools/kv480sim/UnansweringListener.h"

#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace transfertest;

std::vector<std::uint8_t> tableBytes(const std::vector<TInstr> &list)
{
    const InstructionImage image = buildInstructionImage(list);
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

const char *carrierName(Carrier c)
{
    return c == Carrier::Tcp ? "Tcp" : c == Carrier::Pty ? "Pty" : "Usb";
}

class InstSyncTest : public ::testing::Test {
protected:
    InstSyncTest()
    {
        list = sampleTables(1).instructions;
        original = list;
    }

    // An analyzer whose table differs from the editor's, on the given carrier.
    std::unique_ptr<Simulator> analyzerOn(Carrier carrier)
    {
        auto sim = std::make_unique<Simulator>(carrier);
        if (sim->usb) {
            sim->usb->plug("FT232R USB UART", nullptr); // another FTDI product, first on the bus
            sim->usb->plug("Veltano Systems KV480 Vero", &sim->analyzer);
        }
        sim->analyzer.setImage("UIN", tableBytes(sampleTables(2).instructions));
        return sim;
    }

    Outcome sync(Simulator *sim, const std::function<void(TfrmProgress &)> &whileShown = {},
                 const std::function<void(TfrmProgress &)> &beforeShowing = {})
    {
        TsyncCommStruct request(&list);
        if (sim)
            sim->aim(request);
        if (configure)
            configure(request);
        return runTransfer<TinstSyncThread>(request, host, whileShown, beforeShowing);
    }

    // Presses Cancel once the table's chunks are coming in.
    static void cancelDuringChunks(TfrmProgress &dialog)
    {
        auto *poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll] {
            if (dialog.transferProgress->value() > 50) {
                poll->stop();
                dialog.btnCancel->click();
            }
        });
        poll->start(5);
    }

    Host host;
    std::vector<TInstr> list;
    std::vector<TInstr> original;
    std::function<void(TsyncCommStruct &)> configure;
};

TEST_F(InstSyncTest, FetchesTheTableInElevenChunksOverTcpEvenWhenBlocksArriveSplit)
{
    auto sim = analyzerOn(Carrier::Tcp);
    kvsim::Faults faults;
    faults.splitBlocks = true;
    faults.splitPauseMs = 2;
    sim->analyzer.setFaults(faults);

    const Outcome outcome = sync(sim.get());

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ("Transfer Complete", outcome.lastStatus);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN"}), sim->analyzer.commandLog());
    EXPECT_EQ(sim->analyzer.image("UIN"), tableBytes(list));
    EXPECT_EQ(1044u, list.size());
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end())) << "the bar only rises";
    EXPECT_EQ((std::vector<int>{10, 20, 40, 50, 54, 59, 63, 68, 72, 77, 81, 86, 90, 95, 100}), outcome.progress);
    EXPECT_TRUE(outcome.updatesOnGuiThread);
    EXPECT_FALSE(host.holder.inUseNow());
}

// The line rate itself is the link benchmark's business (kvbench); here the chunks of a serial line
// arrive in pieces with pauses, so each chunk is only whole after several reads.
TEST_F(InstSyncTest, FetchesTheTableOverAPseudoTerminalWhoseChunksArriveInPieces)
{
    auto sim = analyzerOn(Carrier::Pty);
    kvsim::Faults faults;
    faults.splitBlocks = true;
    faults.splitPauseMs = 2;
    sim->analyzer.setFaults(faults);

    const Outcome outcome = sync(sim.get());

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ(sim->analyzer.image("UIN"), tableBytes(list));
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
    EXPECT_EQ(100, outcome.progress.back());
}

TEST_F(InstSyncTest, UsbTakesTheAnalyzerByItsDescriptionAndLeavesOtherDevicesAlone)
{
    auto sim = analyzerOn(Carrier::Usb);
    const Outcome outcome = sync(sim.get());
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ(sim->analyzer.image("UIN"), tableBytes(list));
    EXPECT_EQ(1, sim->usb->opens());
    EXPECT_EQ(1, sim->usb->closes());
}

// An analyzer that says 5,000 bytes more after each answer: the handshake's extra bytes are never
// taken for the start of the table, on any link.
TEST_F(InstSyncTest, AnswersLongerThanAskedForLeaveTheTableAsACleanOne)
{
    for (const Carrier carrier : {Carrier::Tcp, Carrier::Pty, Carrier::Usb}) {
        SCOPED_TRACE(carrierName(carrier));
        list = original;
        auto sim = analyzerOn(carrier);
        kvsim::Faults faults;
        faults.extraAfterReply = 5000;
        sim->analyzer.setFaults(faults);

        const Outcome outcome = sync(sim.get());

        EXPECT_EQ(kv::mrOk, outcome.result);
        EXPECT_EQ(sim->analyzer.image("UIN"), tableBytes(list));
        EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN"}), sim->analyzer.commandLog());
    }
}

// An analyzer that says more a moment after the handshake, as a trailer it sends late or a USB
// chip's next delivery would bring it: nothing more waits when the handshake has been read, yet the
// request waits the quiet time from its last byte and drops what comes meanwhile. The simulated USB
// device holds the extra bytes back from the moment the link takes the handshake's last byte, so
// that the pause is the same on a loaded machine.
TEST_F(InstSyncTest, BytesAMomentAfterTheHandshakeAreNeverTakenForTheTable)
{
    auto sim = analyzerOn(Carrier::Usb);
    kvsim::Faults late;
    late.extraAfterReply = 200;
    late.extraPauseMs = 12;
    sim->analyzer.setFaults(late);

    const Outcome outcome = sync(sim.get());

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ(sim->analyzer.image("UIN"), tableBytes(list));
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN"}), sim->analyzer.commandLog());
}

// An analyzer that does not answer the handshake, while a block's worth of bytes from before the
// open (the rest of a transfer given up on, held in the USB chip's latency buffer) shows a moment
// after the open: those bytes are dropped before the handshake goes, so it times out as it must
// instead of taking them for the analyzer's answer. The simulated USB device shows them a fixed
// time after the open, so that a loaded machine reaching the handshake late changes nothing.
TEST_F(InstSyncTest, BytesOnTheirWayAtTheOpenAreNeverTakenForTheHandshake)
{
    auto sim = analyzerOn(Carrier::Usb);
    kvsim::Faults faults;
    faults.unanswered = {"GKVI"};
    sim->analyzer.setFaults(faults);
    sim->usb->leaveOnTheWay(kvsim::extraBytes(2 * 264), 15);
    kvtest::MessageBoxScript boxes;
    boxes.expect("A communications timeout occurred.\r\rOperation Canceled.", "Handshake Request Timed Out.",
                 kv::MB_ICONSTOP);

    const Outcome outcome = sync(sim.get());

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_EQ(tableBytes(original), tableBytes(list));
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim->analyzer.commandLog());
}

TEST_F(InstSyncTest, UsbWithoutTheAnalyzer)
{
    struct Case {
        bool otherDevice;
        const char *text;
        const char *caption;
    };
    for (const Case &c :
         {Case{false, "A Safety Analyzer could not be found\rPlease check the connection.\r\rOperation Canceled.",
               "Device Not Detected"},
          Case{true, "Safety Analyzer Not Detected.\nPlease check connection.\n\nOperation Canceled.", "Error"}}) {
        Simulator sim(Carrier::Usb);
        if (c.otherDevice)
            sim.usb->plug("FT232R USB UART", nullptr);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.text, c.caption, kv::MB_ICONSTOP);
        const Outcome outcome = sync(&sim);
        EXPECT_EQ(kv::mrCancel, outcome.result);
        EXPECT_TRUE(outcome.cancelFlag);
        EXPECT_EQ(0, sim.usb->opens());
        EXPECT_EQ(tableBytes(original), tableBytes(list));
        EXPECT_FALSE(host.holder.inUseNow());
    }
}

TEST_F(InstSyncTest, ATimeOutInChunkFiveLeavesTheListAsItWas)
{
    for (const auto &[carrier, caption] : {std::pair{Carrier::Tcp, "Data Timed Out."},
                                           std::pair{Carrier::Pty, "Data Transfer Timed Out."},
                                           std::pair{Carrier::Usb, "Data Transfer Timed Out."}}) {
        SCOPED_TRACE(carrierName(carrier));
        auto sim = analyzerOn(carrier);
        kvsim::Faults faults;
        faults.silentAfterBlocks = 5 * 16 + 3;
        sim->analyzer.setFaults(faults);
        kvtest::MessageBoxScript boxes;
        boxes.expect("A communications timeout occurred.\r\rOperation Canceled.", caption, kv::MB_ICONSTOP);

        const Outcome outcome = sync(sim.get());

        EXPECT_EQ(kv::mrCancel, outcome.result);
        EXPECT_FALSE(outcome.applied);
        EXPECT_EQ(tableBytes(original), tableBytes(list));
        EXPECT_EQ(50 + 50 * 5 / 11, outcome.progress.back()) << "five chunks had arrived";
        EXPECT_FALSE(host.holder.inUseNow());
    }
}

TEST_F(InstSyncTest, CancelWhileTheChunksArriveEndsWithoutAMessage)
{
    for (Carrier carrier : {Carrier::Tcp, Carrier::Pty, Carrier::Usb}) {
        SCOPED_TRACE(carrierName(carrier));
        auto sim = analyzerOn(carrier);
        kvsim::Faults faults;
        faults.answerDelayMs = 10;
        sim->analyzer.setFaults(faults);

        const Outcome outcome = sync(sim.get(), cancelDuringChunks);

        EXPECT_EQ(kv::mrCancel, outcome.result);
        EXPECT_FALSE(outcome.applied);
        EXPECT_EQ(tableBytes(original), tableBytes(list));
        EXPECT_FALSE(host.holder.inUseNow());
    }
}

TEST_F(InstSyncTest, AnUnknownLinkTypeTouchesNeitherTheHolderNorTheList)
{
    configure = [](TsyncCommStruct &r) { r.linkType = 5; };
    ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::Serial));
    kvtest::MessageBoxScript boxes;
    boxes.expect("Invalid State!\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
    const Outcome outcome = sync(nullptr);
    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_TRUE(outcome.cancelFlag);
    EXPECT_TRUE(host.holder.inUseNow());
    EXPECT_NE(nullptr, host.holder.heldSerialPort());
    EXPECT_EQ(tableBytes(original), tableBytes(list));
}

TEST_F(InstSyncTest, ACancelFlagSetBeforeTheStartTouchesNoLink)
{
    auto sim = analyzerOn(Carrier::Tcp);
    const Outcome outcome = sync(sim.get(), {}, [](TfrmProgress &dialog) { dialog.setCancelled(); });
    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_TRUE(sim->analyzer.commandLog().empty());
    EXPECT_FALSE(host.holder.inUseNow());
}

TEST_F(InstSyncTest, TakesTheChannelFromAHolderAnotherTransferLeftInUse)
{
    auto sim = analyzerOn(Carrier::Tcp);
    ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::USB));
    const Outcome outcome = sync(sim.get());
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_FALSE(host.holder.inUseNow());
}

TEST_F(InstSyncTest, NoAnalyzerAtTheAddress)
{
    Simulator nobody(Carrier::Tcp);
    TsyncCommStruct probe(&list);
    nobody.aim(probe);
    configure = [&](TsyncCommStruct &r) {
        std::copy(probe.ipAddress, probe.ipAddress + 4, r.ipAddress);
        r.ipAddress[3] = (r.ipAddress[3] % 250) + 3; // beside the listening analyzer: nothing there
    };
    kvtest::MessageBoxScript boxes;
    // The socket's error handler speaks first, then the opening step.
    boxes.expect("An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error",
                 kv::MB_ICONSTOP);
    boxes.expect("An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error",
                 kv::MB_ICONSTOP);
    const Outcome outcome = sync(&nobody);
    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(host.holder.inUseNow());
}

// An analyzer that never answers the connect (its address unreachable): the sync fails after the
// socket's 2000 ms with the connect messages, and pressing Cancel meanwhile leaves the caller
// waiting for the thread no longer than that.
class UnreachableAnalyzerTest : public InstSyncTest {
protected:
    UnreachableAnalyzerTest() : nobody(uniqueLoopback())
    {
        started = nobody.start();
        configure = [this](TsyncCommStruct &r) {
            r.linkType = 1;
            unsigned a = 0, b = 0, c = 0, d = 0;
            std::sscanf(nobody.address().c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
            r.ipAddress[0] = a;
            r.ipAddress[1] = b;
            r.ipAddress[2] = c;
            r.ipAddress[3] = d;
        };
        // The socket's error handler speaks first, then the opening step.
        for (int i = 0; i < 2; ++i)
            boxes.expect("An error occurred while attempting to connect.\rOperation Canceled.",
                         "Ethernet Connection Error", kv::MB_ICONSTOP);
    }

    kvsim::UnansweringListener nobody;
    bool started = false;
    kvtest::MessageBoxScript boxes;
};

TEST_F(UnreachableAnalyzerTest, FailsAfterTheConnectTimeOut)
{
    ASSERT_TRUE(started) << nobody.error();
    const auto begun = std::chrono::steady_clock::now();
    const Outcome outcome = sync(nullptr);
    const auto ended = std::chrono::steady_clock::now();

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    EXPECT_GE(ended - begun, std::chrono::milliseconds(2000));
    EXPECT_LT(ended - begun, std::chrono::milliseconds(3500));
    boxes.verify();
    EXPECT_EQ(tableBytes(original), tableBytes(list));
    EXPECT_FALSE(host.holder.inUseNow());
}

TEST_F(UnreachableAnalyzerTest, CancelWhileConnectingClosesAtOnceAndTheThreadEndsWithinTheTimeOut)
{
    ASSERT_TRUE(started) << nobody.error();
    std::chrono::steady_clock::time_point pressedAt;
    const Outcome outcome = sync(nullptr, [&](TfrmProgress &dialog) {
        auto *poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, &pressedAt] {
            if (dialog.lblOperation->text() == "Initializing Ethernet Connection") {
                poll->stop();
                pressedAt = std::chrono::steady_clock::now();
                dialog.btnCancel->click();
            }
        });
        poll->start(5);
    });
    const auto threadEnded = std::chrono::steady_clock::now();

    EXPECT_EQ(kv::mrCancel, outcome.result);
    ASSERT_NE(std::chrono::steady_clock::time_point{}, pressedAt);
    EXPECT_LT(outcome.closedAt - pressedAt, std::chrono::milliseconds(250)) << "the dialog closes at once";
    EXPECT_LT(threadEnded - pressedAt, std::chrono::milliseconds(2500)) << "the caller's wait ends with the connect";
    boxes.verify();
    EXPECT_FALSE(host.holder.inUseNow());
}

TEST_F(InstSyncTest, ASerialPortThatCannotBeOpened)
{
    kv::setComPortPath(78, "/nonexistent/kvtest-port");
    configure = [](TsyncCommStruct &r) {
        r.linkType = 2;
        r.comPort = 78;
    };
    kvtest::MessageBoxScript boxes;
    boxes.expect("Open Error!", "Serial Port Error", kv::MB_ICONSTOP);
    const Outcome outcome = sync(nullptr);
    kv::setComPortPath(78, "");
    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(host.holder.inUseNow());
}

TEST(InstSyncThreadTest, ChunkWaitsAndBarPositions)
{
    EXPECT_EQ(2000, TinstSyncThread::chunkWaitMs(264));
    EXPECT_EQ(3200, TinstSyncThread::chunkWaitMs(4224)); // 2.2 s on the line, and a second more
    EXPECT_EQ(2925, TinstSyncThread::chunkWaitMs(3696));
    std::uint32_t total = 0;
    int previous = 50;
    for (std::size_t k = 0; k < TinstSyncThread::ChunkCount; ++k) {
        total += TinstSyncThread::chunkSize(k);
        EXPECT_GT(TinstSyncThread::chunkProgress(k), previous);
        previous = TinstSyncThread::chunkProgress(k);
    }
    EXPECT_EQ(45936u, total);
    EXPECT_EQ(100, previous);
}

TEST(InstSyncThreadTest, ConstructorRefusesAMissingDialogOrHostRecord)
{
    std::vector<TInstr> list;
    TsyncCommStruct request(&list);
    TfrmProgress dialog(nullptr, &request);
    Host host;
    for (auto make : {std::function<void()>([&] { TinstSyncThread t(true, nullptr, &host.info); }),
                      std::function<void()>([&] { TinstSyncThread t(true, &dialog, nullptr); })}) {
        try {
            make();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_STREQ("Invalid Arguments For TinstSyncThread(bool, TfrmProgress)", e.what());
        }
    }
}

TEST(TsyncCommStructTest, HoldsTheListsRecordsBeforeAnyDataArrive)
{
    std::vector<TInstr> list = sampleTables(4).instructions;
    TsyncCommStruct request(&list);
    EXPECT_EQ(tableBytes(list), std::vector<std::uint8_t>(request.instructionImage.begin(), request.instructionImage.end()));
    EXPECT_EQ(1, request.direction);
    EXPECT_EQ(0, request.linkType);
    EXPECT_EQ(nullptr, request.worker);
}

} // namespace
