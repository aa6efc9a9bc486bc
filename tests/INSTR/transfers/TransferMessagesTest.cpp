// The boxes of the transfer frame that the put tests do not reach: the handshake's failures, the
// get steps' unknown failures and the frame's own boxes around the link; and what the requests
// hold before any data move.

#include "Communications/CommExceptions.h"
#include "INSTR/DownloadThread.h"
#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TransferImages.h"
#include "INSTR/TsyncCommStruct.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/MessageBox.h"
#include "tests/INSTR/transfers/TransferFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace transfertest;

// PlainFailure does not derive from std::exception, so only a catch-all handler can catch it.
// PlatformFailure is a std::runtime_error. The tests expect a different caption for each.
struct PlainFailure {};
struct PlatformFailure : std::runtime_error {
    PlatformFailure() : std::runtime_error("boom") {}
};
// Stands for a link whose write reports a failure instead of raising one.
struct WriteRefused {};

// Raises Failure (or refuses the write, for WriteRefused) when the command that starts with
// command is written.
template <typename Base, typename Failure> class FailingAt : public Base {
public:
    // Forwards every remaining argument to Base. command_ is only pointed at, so it must outlive
    // the object; the callers here pass string literals.
    template <typename... Args>
    FailingAt(const char *command, Args &&...args) : Base(std::forward<Args>(args)...), command_(command)
    {
    }
    int writeData(const void *buffer, std::uint32_t length) override
    {
        // Only a 5-byte write whose first four bytes equal command_ fails, such as "GKVI" followed
        // by one more byte. Every other write goes through to Base unchanged.
        if (length == 5 && std::memcmp(buffer, command_, 4) == 0) {
            // Chosen at compile time: WriteRefused reports -1 as the write's result, while any
            // other Failure type is thrown.
            if constexpr (std::is_same_v<Failure, WriteRefused>)
                return -1;
            else
                throw Failure();
        }
        return Base::writeData(buffer, length);
    }

private:
    const char *command_;
};

template <typename Failure> class UploadFailingAtHandshake : public TuploadThread {
public:
    using TuploadThread::TuploadThread;
    // WaitFor runs while this subclass still exists. Once the base destructor starts, virtual
    // calls no longer reach this override.
    ~UploadFailingAtHandshake() override { WaitFor(); }

protected:
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override
    {
        // Wraps the upload's module so the identification command fails before anything reaches
        // the wire.
        return std::make_unique<FailingAt<Tmyulstruct, Failure>>("GKVI", &holder, mode, TimeoutMs, PacketSize,
                                                                 &settings, uploadRequest(), dialog);
    }
};

template <typename Failure> class DownloadFailingAtGuin : public TdownloadThread {
public:
    using TdownloadThread::TdownloadThread;
    ~DownloadFailingAtGuin() override { WaitFor(); }

protected:
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override
    {
        // Wraps the download's module so the write of GUIN fails. The handshake has already passed
        // by then.
        return std::make_unique<FailingAt<Tmydlstruct, Failure>>("GUIN", &holder, mode, TimeoutMs, PacketSize,
                                                                 &settings, downloadRequest(), dialog);
    }
};

bool systemModal(const kv::MessageBoxCall &call)
{
    return (call.flags & kv::MB_SYSTEMMODAL) != 0;
}

struct Case {
    const char *text;
    const char *caption;
};

// The holder is acquired first so the test can show that a failed transfer leaves it in use.
// Exactly one stop-icon box is expected, and it must be system-modal.
template <typename Failure> void expectHandshakeFailure(const Case &expected)
{
    SCOPED_TRACE(expected.text);
    Simulator sim(Carrier::Tcp);
    Host host;
    ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::Socket));
    Tables tables = sampleTables(6);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferInstructions | TransferAutosequences;
    request.direction = 0;
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect(expected.text, expected.caption, kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<UploadFailingAtHandshake<Failure>>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    // The failing write is intercepted before it reaches the link, so even GKVI never appears in
    // the analyzer's log.
    EXPECT_TRUE(sim.analyzer.commandLog().empty()) << "no command follows a failed handshake";
    EXPECT_TRUE(host.holder.inUseNow()) << "only a completed transfer releases the host's holder";
    ASSERT_EQ(1u, boxes.shown().size());
    EXPECT_TRUE(systemModal(boxes.shown()[0]));
}

TEST(HandshakeTest, EachFailureOfTheIdentificationShowsItsText)
{
    // Each failure kind has its own text and caption: a refused write, a runtime_error, a
    // non-standard type and a communications timeout.
    expectHandshakeFailure<WriteRefused>(
        {"Could not establish communications with analyzer.\nOperation Canceled.", "Error"});
    expectHandshakeFailure<PlatformFailure>({"Unknown Exception on Handshake Command", "VCL Exception"});
    expectHandshakeFailure<PlainFailure>({"Unknown Exception on Handshake Command", "Error"});
    expectHandshakeFailure<TcommTimeoutException>({"Timeout Error.\nOperation Canceled.", "Error"});
}

TEST(HandshakeTest, WhateverTheIdentificationBlockHoldsTheUploadGoesOn)
{
    // Fills all 264 bytes of the identification image with 0x00, 0xFF or '?'. With only
    // autosequences flagged, the log must be exactly GKVI then PASQ each time.
    for (const std::uint8_t fill : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t('?')}) {
        SCOPED_TRACE(int(fill));
        Simulator sim(Carrier::Tcp);
        sim.analyzer.setImage("KVI", std::vector<std::uint8_t>(264, fill));
        Host host;
        Tables tables = sampleTables(11);
        TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
        request.transferFlags = TransferAutosequences;
        request.direction = 0;
        sim.aim(request);

        const Outcome outcome = runTransfer<TuploadThread>(request, host);

        EXPECT_EQ(kv::mrOk, outcome.result);
        EXPECT_EQ((std::vector<std::string>{"GKVI", "PASQ"}), sim.analyzer.commandLog());
    }
}

TEST(HandshakeTest, AnAnalyzerThatNeverIdentifiesItselfTimesOut)
{
    Simulator sim(Carrier::Tcp);
    kvsim::Faults faults;
    // A silent analyzer never replies, so the handshake ends in the timeout box and nothing is
    // received.
    faults.silent = true;
    sim.analyzer.setFaults(faults);
    Host host;
    Tables tables = sampleTables(7);
    TdownloadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.transferFlags = TransferInstructions;
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<TdownloadThread>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(0, request.received());
}

template <typename Failure> void expectGetFailure(const Case &expected)
{
    SCOPED_TRACE(expected.caption);
    Simulator sim(Carrier::Tcp);
    Host host;
    Tables mine = sampleTables(8);
    // Takes a byte snapshot of the caller's instructions before the transfer. The check after it
    // shows that a failed get leaves them unchanged.
    const std::vector<std::uint8_t> before = [&] {
        const InstructionImage image = buildInstructionImage(mine.instructions);
        return std::vector<std::uint8_t>(image.begin(), image.end());
    }();
    TdownloadCommStruct request(&mine.instructions, &mine.procedures, &mine.testers, &mine.inspection);
    request.transferFlags = TransferInstructions | TransferAutosequences;
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect(expected.text, expected.caption, kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<DownloadFailingAtGuin<Failure>>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), sim.analyzer.commandLog()) << "GASQ is never sent";
    const InstructionImage after = buildInstructionImage(mine.instructions);
    EXPECT_EQ(before, std::vector<std::uint8_t>(after.begin(), after.end()));
}

TEST(DownloadThreadTest, AnUnknownFailureOfAGetNamesTheGetCommand)
{
    expectGetFailure<PlatformFailure>({"Unknown Exception on Get Data Command", "VCL Exception"});
    expectGetFailure<PlainFailure>({"Unknown Exception on Get Data Command", "Error"});
    // A refused write at the get shows the same communications text that a refused handshake write
    // shows.
    expectGetFailure<WriteRefused>({"Could not establish communications with analyzer.\nOperation Canceled.", "Error"});
}

// A plug-in's worker whose own step raises outside the link's guarded calls.
class BrokenStepThread : public TtransferThread {
public:
    // The bool is ignored. It exists only to match how runTransfer constructs every worker type:
    // (true, dialog, host).
    BrokenStepThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TuploadThread")
    {
    }
    ~BrokenStepThread() override { WaitFor(); }

protected:
    std::vector<TtransferCommand> commands() override
    {
        // A single enabled command, at progress 75, whose step throws a std::runtime_error of its
        // own rather than through the link.
        return {{true, "Putting Nothing", 75, [](TDataCommClass &) -> int { throw std::runtime_error("broken"); }}};
    }
};

class Request : public TcommStruct {
public:
    // Counts calls to apply, so a test can prove that apply never ran after a failure.
    void apply() override { ++applied; }
    int applied = 0;
};

TEST(TransferThreadTest, TheFramesOwnBoxesAreNotSystemModal)
{
    {
        SCOPED_TRACE("unknown link type");
        Host host;
        Request request;
        // 3 is none of the link types that aim or aimAtAddress set, and the frame answers it with
        // "Invalid State!".
        request.linkType = 3;
        kvtest::MessageBoxScript boxes;
        boxes.expect("Invalid State!\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
        const Outcome outcome = runTransfer<BrokenStepThread>(request, host);
        EXPECT_EQ(kv::mrCancel, outcome.result);
        ASSERT_EQ(1u, boxes.shown().size());
        EXPECT_FALSE(systemModal(boxes.shown()[0]));
    }
    {
        SCOPED_TRACE("unforeseen error");
        Simulator sim(Carrier::Tcp);
        Host host;
        Request request;
        // Aimed at a live simulator, so the link opens and the step's own exception reaches the
        // frame's catch-all text.
        sim.aim(request);
        kvtest::MessageBoxScript boxes;
        boxes.expect("An unspecified error occurred.\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
        const Outcome outcome = runTransfer<BrokenStepThread>(request, host);
        EXPECT_EQ(kv::mrCancel, outcome.result);
        EXPECT_EQ(0, request.applied);
        ASSERT_EQ(1u, boxes.shown().size());
        EXPECT_FALSE(systemModal(boxes.shown()[0]));
    }
}

TEST(TransferRequestTest, AnUploadImageIsTakenWhenTheRequestIsMade)
{
    Tables tables = sampleTables(9);
    const InstructionImage atConstruction = buildInstructionImage(tables.instructions);
    const AutosequenceImage areaAtConstruction = buildAutosequenceImage(tables.inspection, tables.testers);
    // The request builds its images in its constructor. The edits and apply that follow must not
    // change them, and the defaults it starts with are checked afterwards.
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);

    tables.instructions[0].opCode = 'Z';
    tables.testers[0].name = "CHANGED LATER";
    request.apply();

    EXPECT_EQ(atConstruction, request.instructionImage);
    EXPECT_EQ(areaAtConstruction, request.autosequenceImage);
    EXPECT_EQ(1, request.direction) << "every request starts as a download; the upload's frame sets 0";
    EXPECT_EQ(0, request.transferFlags);
    EXPECT_EQ(nullptr, request.worker);
}

TEST(TransferRequestTest, ASynchronisationRequestHoldsTheListBeforeAnyDataArrive)
{
    Tables tables = sampleTables(10);
    // sampleTables always makes 1044 instruction entries, so the list is full-sized before any
    // data arrive.
    ASSERT_EQ(1044u, tables.instructions.size());
    const TsyncCommStruct request(&tables.instructions);
    EXPECT_EQ(buildInstructionImage(tables.instructions), request.instructionImage);
    EXPECT_EQ(1, request.direction);
    EXPECT_EQ(0, request.linkType);
}

} // namespace
