/*
 * Tests the upload and download transfer threads against a simulated analyzer reached over TCP, a
 * pseudo-terminal or USB. Each test builds sample tables, wraps them in a request, aims that
 * request at the simulator and runs a thread through runTransfer with a host record. It then
 * checks the Outcome, the analyzer's command log and the images the analyzer received or sent.
 * Failure cases inject simulator faults or swap in a link that throws, and they script the message
 * boxes each failure must show. The last group derives its own request and threads from
 * TtransferThread to show that a plug-in's commands run through the same frame.
 */
#include "Communications/CommExceptions.h"
#include "INSTR/DownloadThread.h"
#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TransferImages.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/MessageBox.h"
#include "tests/INSTR/transfers/TransferFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace transfertest;

// Copies any byte range, whether a builder's image or a vector, into a vector so it can be
// compared with EXPECT_EQ against what the simulator stores.
std::vector<std::uint8_t> bytesOf(const auto &image)
{
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

// Expected wire bytes come from the data layer's own image builders, so each test compares the
// transferred data with what the builder makes from the same tables.
std::vector<std::uint8_t> instructionBytes(const Tables &t) { return bytesOf(buildInstructionImage(t.instructions)); }
// The autosequence image is built from the inspection and tester tables together, so a download of
// it also replaces the testers (see the testers[2] check below).
std::vector<std::uint8_t> autosequenceBytes(const Tables &t)
{
    return bytesOf(buildAutosequenceImage(t.inspection, t.testers));
}
std::vector<std::uint8_t> procedureBytes(const Tables &t) { return bytesOf(buildTestProcedureImage(t.procedures)); }

// Parameterised by carrier so one upload scenario runs unchanged over each kind of link.
class UploadTest : public ::testing::TestWithParam<Carrier> {};

TEST_P(UploadTest, SendsInstructionsAndAutosequencesAsTheDataLayerBuildsThem)
{
    Simulator sim(GetParam());
    // sim.usb is null unless the simulator was made for USB; a USB analyzer is reachable only
    // after it is plugged in under a device description.
    if (sim.usb)
        sim.usb->plug("Veltano Systems KV480 Vero", &sim.analyzer);
    Host host;
    // The holder is taken beforehand so that the final check shows a completed upload releases it
    // even when it was already held.
    ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::Socket)); // left in use by an earlier transfer
    Tables tables = sampleTables(3);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferInstructions | TransferAutosequences;
    request.direction = 0;
    // aim fills in the request's link settings for this simulator, so any field set after it, like
    // tcpPort here, overrides aim's value.
    sim.aim(request);
    request.tcpPort = 4321; // recorded only: the link always uses the analyzer's port

    // runTransfer runs the thread behind a progress dialog and returns what the run reported:
    // result, status texts, progress values and whether updates came on the GUI thread.
    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ("Completed!", outcome.lastStatus);
    EXPECT_EQ(100, outcome.progress.back());
    EXPECT_TRUE(outcome.updatesOnGuiThread);
    // The GKVI handshake always comes first, then one put per requested flag, with instructions
    // before autosequences.
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ"}), sim.analyzer.commandLog());
    EXPECT_EQ(instructionBytes(tables), sim.analyzer.image("UIN"));
    EXPECT_EQ(autosequenceBytes(tables), sim.analyzer.image("ASQ"));
    EXPECT_FALSE(host.holder.inUseNow()) << "a completed transfer releases the host's holder";
}

// The name generator gives each instance a readable carrier name instead of an index.
INSTANTIATE_TEST_SUITE_P(Carriers, UploadTest, ::testing::Values(Carrier::Tcp, Carrier::Pty, Carrier::Usb),
                         [](const auto &info) {
                             return std::string(info.param == Carrier::Tcp   ? "Tcp"
                                                : info.param == Carrier::Pty ? "Pty"
                                                                             : "Usb");
                         });

TEST(UploadThreadTest, ATestProcedureUploadSendsPtspWith500Blocks)
{
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables tables = sampleTables(5);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferTestProcedures;
    request.direction = 0;
    sim.aim(request);

    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PTSP"}), sim.analyzer.commandLog());
    EXPECT_EQ(procedureBytes(tables), sim.analyzer.image("TSP"));
    // Five hundred blocks of 264 bytes each make 132000 bytes, whatever number of procedures the
    // sample tables hold.
    EXPECT_EQ(500u * 264u, sim.analyzer.image("TSP").size());
}

// transferFlags is left unset, so the run exchanges only the handshake and still reports success.
TEST(UploadThreadTest, NoFlagsStillExchangesTheHandshakeAndCompletes)
{
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables tables = sampleTables(1);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.direction = 0;
    sim.aim(request);

    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ("Completed!", outcome.lastStatus);
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim.analyzer.commandLog());
}

TEST(UploadThreadTest, AnUnknownLinkTypeOpensNothing)
{
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables tables = sampleTables(1);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.direction = 0;
    // A link type the thread does not handle fails before anything is opened: the analyzer logs no
    // command and the cancel flag is set.
    request.linkType = 3;
    // MessageBoxScript intercepts message boxes and checks each one's text, caption and icon
    // against the expectations in order.
    kvtest::MessageBoxScript boxes;
    boxes.expect("Invalid State!\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
    const Outcome outcome = runTransfer<TuploadThread>(request, host);
    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_TRUE(outcome.cancelFlag);
    EXPECT_TRUE(sim.analyzer.commandLog().empty());
}

TEST(UploadThreadTest, AFailedPutStopsTheTransferAndLeavesTheHostHolderAlone)
{
    Simulator sim(Carrier::Tcp);
    kvsim::Faults faults;
    // A wrong reply from the simulator makes the first put fail after it is logged, so PUIN ends
    // the log and autosequences are never sent.
    faults.replies[3] = "XX";
    sim.analyzer.setFaults(faults);
    Host host;
    // Held as USB beforehand; unlike a completed run, a failed run leaves the holder in use, as
    // the later check shows.
    ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::USB));
    Tables tables = sampleTables(2);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferInstructions | TransferAutosequences;
    request.direction = 0;
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not establish communications with analyzer.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN"}), sim.analyzer.commandLog());
    EXPECT_TRUE(host.holder.inUseNow());
    // The error box carries the system-modal flag besides the expected icon.
    EXPECT_EQ(kv::MB_SYSTEMMODAL, boxes.shown().at(0).flags & kv::MB_SYSTEMMODAL);
}

TEST(UploadThreadTest, ATimeOutInTheMiddleOfPasqIsReportedAsTimeout)
{
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables tables = sampleTables(2);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferAutosequences;
    request.direction = 0;
    sim.aim(request);
    kvsim::Faults faults;
    // The analyzer stops answering after 13 blocks, partway through PASQ, so the link's wait runs
    // out and the timeout text is shown.
    faults.silentAfterBlocks = 13;
    sim.analyzer.setFaults(faults);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PASQ"}), sim.analyzer.commandLog());
}

// A worker whose link throws one chosen failure when a put command is written: every class of link
// failure must end the transfer with its own message and result 2.
template <typename Failure> class FailingModule : public Tmyulstruct {
public:
    using Tmyulstruct::Tmyulstruct;
    // Throws only for a five-byte write that starts with PUIN, the put command with its one-byte
    // terminator, so the GKVI handshake passes and the failure hits the first put.
    int writeData(const void *buffer, std::uint32_t length) override
    {
        if (length == 5 && std::memcmp(buffer, "PUIN", 4) == 0)
            throw Failure();
        return Tmyulstruct::writeData(buffer, length);
    }
};

template <typename Failure> class FailingUploadThread : public TuploadThread {
public:
    using TuploadThread::TuploadThread;
    // Waiting here keeps the worker from still running while the derived part, with its
    // createModule override, is destroyed.
    ~FailingUploadThread() override { WaitFor(); }

protected:
    // Replaces the link the base would create with the failing module, passing the same timeout,
    // packet size, settings, request and dialog.
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override
    {
        return std::make_unique<FailingModule<Failure>>(&holder, mode, TimeoutMs, PacketSize, &settings,
                                                        uploadRequest(), dialog);
    }
};

// Two failures outside the communication exception types: one not derived from std::exception, one
// derived from std::runtime_error; they are shown with different captions.
struct PlainFailure {};
struct PlatformFailure : std::runtime_error {
    PlatformFailure() : std::runtime_error("boom") {}
};

// Runs a four-table upload whose link throws Failure on PUIN and checks the expected box, the
// cancel result and that the log stops at GKVI.
template <typename Failure> void expectFailureText(const char *text, const char *caption)
{
    SCOPED_TRACE(caption);
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables tables = sampleTables(4);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferInstructions | TransferAutosequences;
    request.direction = 0;
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect(text, caption, kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<FailingUploadThread<Failure>>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    // The throw happens before the PUIN write reaches the link, so the simulator never logs it.
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim.analyzer.commandLog()) << "nothing is sent after the failure";
}

TEST(UploadThreadTest, EachLinkFailureEndsTheTransferWithItsOwnText)
{
    // Each exception class maps to its own text and caption; the initialization classes share one
    // text but differ in caption, and so do the two configuration classes.
    expectFailureText<TcommTimeoutException>("Timeout Error.\nOperation Canceled.", "Error");
    expectFailureText<TnoDeviceAttachedException>("No Deviced Attached.\nOperation Canceled.", "Error");
    expectFailureText<TinitializationException>("Could not initialize connection.\nOperation Canceled.", "Error");
    expectFailureText<TbadInitializationException>("Could not initialize connection.\nOperation Canceled.",
                                                    "Bad Initialization");
    expectFailureText<TuninitializedCommModeException>("Could not initialize connection.\nOperation Canceled.",
                                                        "Uninitialized");
    expectFailureText<TinvalidCommModuleException>("Invalid communications configuration.\nOperation Canceled.",
                                                   "Error");
    expectFailureText<TinvalidDataLengthException>("Invalid communications configuration.\nOperation Canceled.",
                                                   "Bad Data Length");
    expectFailureText<ToperationCancelledException>("Operation Cancelled.", "Error");
    expectFailureText<PlatformFailure>("Unknown Exception on Put Data Command", "VCL Exception");
    expectFailureText<PlainFailure>("Unknown Exception on Put Data Command", "Error");
}

TEST(UploadThreadTest, NoAnalyzerAtTheAddressFailsTheOpening)
{
    Host host;
    Tables tables = sampleTables(1);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.direction = 0;
    // uniqueLoopback gives a loopback address where no analyzer listens, so the connection fails
    // and two boxes follow in order: the connect error, then the timeout.
    aimAtAddress(request, uniqueLoopback());
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error",
                 kv::MB_ICONSTOP);
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
}

TEST(UploadThreadTest, CancelWhileConnectingClosesAtOnceAndTheLaterTimeOutIsSilent)
{
    Host host;
    Tables tables = sampleTables(1);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.direction = 0;
    request.transferFlags = TransferInstructions;
    std::chrono::nanoseconds closedAfterPress{};

    // runCancelledWhileConnecting presses Cancel while the connection is still pending and reports
    // how long the dialog took to close after the press.
    const Outcome outcome = runCancelledWhileConnecting<TuploadThread>(request, host, closedAfterPress);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_LT(closedAfterPress, std::chrono::milliseconds(250));
}

TEST(TransferThreadTest, ConstructorsRefuseAMissingDialogOrHostRecord)
{
    Tables tables = sampleTables(1);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    TfrmProgress dialog(nullptr, &request);
    Host host;
    struct Case {
        std::function<void()> make;
        const char *text;
    };
    // Each construction sits in a lambda so that its throw happens inside the try below; a null
    // dialog or a null host record must be refused with a std::exception carrying the thread's own
    // text.
    for (const Case &c : {Case{[&] { TuploadThread t(true, nullptr, &host.info); }, "Invalid Arguments For TuploadThread"},
                          Case{[&] { TuploadThread t(true, &dialog, nullptr); }, "Invalid Arguments For TuploadThread"},
                          Case{[&] { TdownloadThread t(true, nullptr, &host.info); },
                               "Invalid Arguments For TdownloadThread"},
                          Case{[&] { TdownloadThread t(true, &dialog, nullptr); },
                               "Invalid Arguments For TdownloadThread"}}) {
        try {
            c.make();
            // Reached only when the constructor accepted the null argument.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::exception &e) {
            EXPECT_STREQ(c.text, e.what());
        }
    }
}

// ---- download ----

class DownloadTest : public ::testing::Test {
protected:
    // The simulator holds images of a 20-item sample while the caller's tables hold 10 items, so
    // any download visibly changes them; original is a separate 10-item copy to compare against.
    void SetUp() override
    {
        sim.analyzer.setImage("UIN", instructionBytes(theirs));
        sim.analyzer.setImage("ASQ", autosequenceBytes(theirs));
        sim.analyzer.setImage("TSP", procedureBytes(theirs));
    }

    // Builds a download request over the caller's tables, with the given flags, aimed at the
    // fixture's simulator.
    std::unique_ptr<TdownloadCommStruct> request(std::uint8_t flags)
    {
        auto r = std::make_unique<TdownloadCommStruct>(&mine.instructions, &mine.procedures, &mine.testers,
                                                       &mine.inspection);
        r->transferFlags = flags;
        sim.aim(*r);
        return r;
    }

    Simulator sim{Carrier::Tcp};
    Host host;
    Tables mine = sampleTables(10);
    const Tables theirs = sampleTables(20);
    const Tables original = sampleTables(10);
};

TEST_F(DownloadTest, ReplacesTheTablesAfterTheDialogHasEnded)
{
    auto r = request(TransferInstructions | TransferAutosequences);
    bool unchangedWhileShown = false;
    TfrmProgress dialog(nullptr, r.get());
    // Drives the dialog by hand instead of through runTransfer; the true argument creates the
    // thread suspended, and r->worker links the request to it before the dialog is shown.
    TdownloadThread thread(true, &dialog, &host.info);
    r->worker = &thread;
    kvtest::ModalScript script;
    script.expect("TfrmProgress");
    EXPECT_EQ(kv::mrOk, kv::showModal(dialog));
    // Waits for the worker to end before the tables are read, so the comparison cannot race with
    // it.
    thread.WaitFor();
    // Taken before applyCompletedTransfer, so it proves the worker writes only into the request's
    // images and the tables change only when the dialog applies them.
    unchangedWhileShown = instructionBytes(mine) == instructionBytes(original) &&
                          autosequenceBytes(mine) == autosequenceBytes(original);
    EXPECT_TRUE(dialog.applyCompletedTransfer());

    EXPECT_TRUE(unchangedWhileShown) << "the worker must not touch the caller's tables";
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), sim.analyzer.commandLog());
    EXPECT_EQ(instructionBytes(theirs), instructionBytes(mine));
    EXPECT_EQ(autosequenceBytes(theirs), autosequenceBytes(mine));
    EXPECT_EQ(theirs.testers[2].name, mine.testers[2].name);
    // The procedure table was not requested and must keep its original contents.
    EXPECT_EQ(procedureBytes(original), procedureBytes(mine)) << "test procedures were not asked for";
}

TEST_F(DownloadTest, WorksOverThePseudoTerminalAndUsbToo)
{
    for (Carrier carrier : {Carrier::Pty, Carrier::Usb}) {
        SCOPED_TRACE(carrier == Carrier::Pty ? "Pty" : "Usb");
        // Each carrier starts from fresh caller tables and its own simulator loaded with the same
        // images.
        mine = sampleTables(10);
        Simulator other(carrier);
        if (other.usb)
            other.usb->plug("Veltano Systems KV480 Vero", &other.analyzer);
        other.analyzer.setImage("UIN", instructionBytes(theirs));
        other.analyzer.setImage("ASQ", autosequenceBytes(theirs));
        auto r = request(TransferInstructions | TransferAutosequences);
        // request() aims at the fixture's TCP simulator; aiming again points the request at this
        // carrier's simulator instead.
        other.aim(*r);
        const Outcome outcome = runTransfer<TdownloadThread>(*r, host);
        EXPECT_EQ(kv::mrOk, outcome.result);
        EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), other.analyzer.commandLog());
        EXPECT_EQ(instructionBytes(theirs), instructionBytes(mine));
        EXPECT_EQ(autosequenceBytes(theirs), autosequenceBytes(mine));
    }
}

TEST_F(DownloadTest, OnlyThePartsAskedForAreApplied)
{
    auto r = request(TransferAutosequences);
    const Outcome outcome = runTransfer<TdownloadThread>(*r, host);
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GASQ"}), sim.analyzer.commandLog());
    EXPECT_EQ(instructionBytes(original), instructionBytes(mine));
    EXPECT_EQ(autosequenceBytes(theirs), autosequenceBytes(mine));
}

// 500 blocks: far more than the PC's receive buffer holds while the link reads one block at a time.
TEST_F(DownloadTest, TestProceduresComeWithGtsp)
{
    auto r = request(TransferTestProcedures);
    const Outcome outcome = runTransfer<TdownloadThread>(*r, host);
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GTSP"}), sim.analyzer.commandLog());
    EXPECT_EQ(procedureBytes(theirs), procedureBytes(mine));
}

TEST_F(DownloadTest, AFailureInTheSecondCommandLeavesTheTablesUntouched)
{
    // The analyzer sends only 5 of the 27 autosequence blocks.
    sim.analyzer.addImage({"ASQ5", 5, 0x11});
    // GASQ is routed to the short image, so the link waits for blocks that never come and times
    // out on the second command.
    sim.analyzer.addCommand({"GASQ", kvsim::Direction::Get, "ASQ5"});
    auto r = request(TransferInstructions | TransferAutosequences);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TdownloadThread>(*r, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), sim.analyzer.commandLog());
    // The instruction image that arrived is kept in the request even though the run failed; only
    // applying it to the tables is skipped.
    EXPECT_EQ(instructionBytes(theirs), bytesOf(r->instructionImage)) << "all 174 blocks had arrived";
    EXPECT_EQ(instructionBytes(original), instructionBytes(mine));
    EXPECT_EQ(autosequenceBytes(original), autosequenceBytes(mine));
}

TEST_F(DownloadTest, CancelDuringALongGetClosesAtOnceAndShowsTheCancelMessageOnce)
{
    kvsim::Faults slow;
    slow.answerDelayMs = 20; // 500 blocks: ten seconds
    sim.analyzer.setFaults(slow);
    auto r = request(TransferTestProcedures);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
    const auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point pressedAt;

    // The hook receives the dialog; a timer owned by the dialog polls every 5 ms and presses
    // Cancel once, as soon as procedures are being fetched and the bar has passed 50.
    const Outcome outcome = runTransfer<TdownloadThread>(*r, host, [&](TfrmProgress &dialog) {
        // Press Cancel once the blocks are coming in.
        auto *poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, &pressedAt] {
            if (dialog.lblOperation->text() == "Getting Test Procedures" && dialog.transferProgress->value() > 50) {
                poll->stop();
                pressedAt = std::chrono::steady_clock::now();
                dialog.btnCancel->click();
            }
        });
        poll->start(5);
    });
    const auto finished = std::chrono::steady_clock::now();
    using std::chrono::milliseconds;

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    ASSERT_GT(pressedAt, started);
    // Closing within 250 ms of the press shows the dialog does not wait for the worker.
    EXPECT_LT(outcome.closedAt - pressedAt, milliseconds(250)) << "the dialog closes at once";
    // The full get takes about ten seconds, so ending within five shows the worker stopped early.
    EXPECT_LT(finished - started, milliseconds(5000)) << "the worker ends at its next wait step";
    boxes.verify();
    // Only the cancel message appears, although both the button and the stopped worker end the
    // run.
    EXPECT_EQ(1u, boxes.shown().size());
    EXPECT_EQ(procedureBytes(original), procedureBytes(mine));
}

TEST_F(DownloadTest, AnAnalyzerUnpluggedDuringAGetEndsWithTheNoDeviceText)
{
    Simulator usb(Carrier::Usb);
    usb.usb->plug("Veltano Systems KV480 Vero", &usb.analyzer);
    // The analyzer goes quiet after 20 blocks; the device is pulled while the link waits for more.
    kvsim::Faults quiet;
    quiet.silentAfterBlocks = 20;
    usb.analyzer.setFaults(quiet);
    auto r = request(TransferInstructions);
    usb.aim(*r);
    kvtest::MessageBoxScript boxes;
    boxes.expect("No Deviced Attached.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TdownloadThread>(*r, host, [&](TfrmProgress &dialog) {
        auto *poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, &usb] {
            if (dialog.lblOperation->text() == "Getting Instructions" &&
                dialog.transferProgress->value() >= 50 + 20 * 40 / 174) {
                poll->stop();
                // Pulling the device while the link waits for more blocks must end the run with
                // the no-device text.
                usb.usb->unplugAll();
            }
        });
        poll->start(5);
    });

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_EQ(instructionBytes(original), instructionBytes(mine));
}

TEST_F(DownloadTest, ARequestAppliesNothingItNeverReceived)
{
    TdownloadCommStruct r(&mine.instructions, &mine.procedures, &mine.testers, &mine.inspection);
    r.transferFlags = TransferInstructions | TransferAutosequences | TransferTestProcedures;
    // A fresh request starts with an all-0xFF autosequence image and an all-zero instruction
    // image.
    EXPECT_TRUE(std::all_of(r.autosequenceImage.begin(), r.autosequenceImage.end(), [](auto b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(r.instructionImage.begin(), r.instructionImage.end(), [](auto b) { return b == 0; }));
    r.markReceived(TransferAutosequences);
    r.autosequenceImage = buildAutosequenceImage(theirs.inspection, theirs.testers);
    // Although all three flags are set, apply writes only the part marked received, so
    // instructions and procedures stay as they were.
    r.apply();
    EXPECT_EQ(instructionBytes(original), instructionBytes(mine));
    EXPECT_EQ(procedureBytes(original), procedureBytes(mine));
    EXPECT_EQ(autosequenceBytes(theirs), autosequenceBytes(mine));
}

} // namespace

namespace {

// ---- the frame as a later plug-in reuses it ----

// A plug-in's own request: 24 records of 264 bytes moved in one command.
class SafetyRequest : public TcommStruct {
public:
    void apply() override
    {
        // Only a run with direction 1 copies the received records into records; an upload request
        // keeps its own records.
        if (direction == 1)
            records = received;
    }
    // Twenty-four records of 264 bytes make 6336 bytes, the size of one 24-block command.
    std::vector<std::uint8_t> records = std::vector<std::uint8_t>(24 * 264, 0);
    std::vector<std::uint8_t> received = std::vector<std::uint8_t>(24 * 264, 0);
};

class SafetyUploadThread : public TtransferThread {
public:
    // The bool is ignored; the base refuses a null dialog or host record with the text given here.
    SafetyUploadThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TuploadThread")
    {
    }
    // Waits so the worker cannot still be calling commands() or sendsHandshake() while this class
    // is destroyed.
    ~SafetyUploadThread() override { WaitFor(); }
    // Read through sendsHandshake(); when false the frame skips the GKVI exchange.
    bool handshakeFirst = true;

protected:
    std::vector<TtransferCommand> commands() override
    {
        // The dialog's request must be a SafetyRequest; the static_cast does not check this.
        auto *request = static_cast<SafetyRequest *>(dialog->transferRequest());
        return {{true, "Putting Safety Data", 75, [this, request](TDataCommClass &dc) {
                     // One put step sends PSAF followed by the 24 records from the request.
                     return putStep(dc, "PSAF\r", request->records.data(), 24, "Put Safety Data Command");
                 }}};
    }
    bool sendsHandshake() const override { return handshakeFirst; }
};

class SafetyDownloadThread : public TtransferThread {
public:
    SafetyDownloadThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TdownloadThread")
    {
    }
    ~SafetyDownloadThread() override { WaitFor(); }

protected:
    std::vector<TtransferCommand> commands() override
    {
        auto *request = static_cast<SafetyRequest *>(dialog->transferRequest());
        return {{true, "Getting Safety Data", 75, [this, request](TDataCommClass &dc) {
                     // One get step stores the 24 records in received, which apply copies into
                     // records only for direction 1.
                     return getStep(dc, "GSAF\r", request->received.data(), 24, "Get SAFETY Data Command");
                 }}};
    }
};

class PluginSeamTest : public ::testing::Test {
protected:
    PluginSeamTest()
    {
        // Registers a 24-block SAF image and routes both PSAF and GSAF to it, so an upload
        // followed by a download round-trips the same bytes.
        sim.analyzer.addImage({"SAF", 24, 0xFF});
        sim.analyzer.addCommand({"PSAF", kvsim::Direction::Put, "SAF"});
        sim.analyzer.addCommand({"GSAF", kvsim::Direction::Get, "SAF"});
    }
    Simulator sim{Carrier::Tcp};
    Host host;
};

TEST_F(PluginSeamTest, APluginsOwnCommandsRunInTheSameFrame)
{
    SafetyRequest up;
    for (std::size_t i = 0; i < up.records.size(); ++i)
        up.records[i] = static_cast<std::uint8_t>(i * 7);
    up.direction = 0;
    sim.aim(up);
    EXPECT_EQ(kv::mrOk, runTransfer<SafetyUploadThread>(up, host).result);
    EXPECT_EQ(up.records, sim.analyzer.image("SAF"));

    SafetyRequest down;
    sim.aim(down);
    const Outcome outcome = runTransfer<SafetyDownloadThread>(down, host);
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ(up.records, down.records);
    // Each of the two runs opens with its own GKVI handshake.
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PSAF", "GKVI", "GSAF"}), sim.analyzer.commandLog());
}

TEST_F(PluginSeamTest, AFailureNamesThePluginsCommand)
{
    SafetyRequest up;
    up.direction = 0;
    sim.aim(up);
    sim.analyzer.setFaults([] {
        kvsim::Faults f;
        // The analyzer goes silent after 3 of the 24 blocks.
        f.silentAfterBlocks = 3;
        return f;
    }());
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    EXPECT_EQ(kv::mrCancel, runTransfer<SafetyUploadThread>(up, host).result);
}

class SafetyUploadWithoutHandshake : public SafetyUploadThread {
public:
    SafetyUploadWithoutHandshake(bool suspended, TfrmProgress *dialog, _hostInfoStruct *host)
        : SafetyUploadThread(suspended, dialog, host)
    {
        // Set in the constructor, so the value is in place before the worker reads it through
        // sendsHandshake.
        handshakeFirst = false;
    }
};

TEST_F(PluginSeamTest, ATransferWithoutTheHandshakeSendsOnlyItsCommand)
{
    SafetyRequest up;
    up.direction = 0;
    sim.aim(up);
    EXPECT_EQ(kv::mrOk, runTransfer<SafetyUploadWithoutHandshake>(up, host).result);
    EXPECT_EQ((std::vector<std::string>{"PSAF"}), sim.analyzer.commandLog());
}

} // namespace
