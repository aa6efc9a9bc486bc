// The transfer frame as the later plug-ins extend it, against the simulated analyzer: task-modal
// step boxes, a second box after a failed get, a transfer without handshake, and commands that
// read the identification block.

#include "INSTR/RecordImage.h"
#include "INSTR/TransferThread.h"
#include "Platform/MessageBox.h"
#include "tests/INSTR/transfers/TransferFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace transfertest;

// Byte i is (i*31 + seed) mod 256. With seed 5 this gives 5, 36, 67, and index 9 gives 284 mod 256
// = 28.
std::vector<std::uint8_t> pattern(std::size_t size, int seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return bytes;
}

bool contains(const std::vector<int> &values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// ---- a download with task-modal step boxes and a second box after its get ----

class LimitsRequest : public TcommStruct {
public:
    // received holds blocksAsked blocks of 264 bytes. apply copies it into limits, so limits
    // changes only when the frame applies a completed transfer.
    explicit LimitsRequest(std::uint32_t blocksAsked) : blocks(blocksAsked), received(blocksAsked * 264) {}
    void apply() override { limits = received; }
    std::uint32_t blocks;
    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> limits;
};

class LimitsDownloadThread : public TtransferThread {
public:
    LimitsDownloadThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TdownloadThread")
    {
    }
    ~LimitsDownloadThread() override { WaitFor(); }

protected:
    // Makes this worker's step boxes task-modal instead of the frame's default.
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
    std::vector<TtransferCommand> commands() override
    {
        auto *request = static_cast<LimitsRequest *>(dialog->transferRequest());
        // One enabled command at progress 50. The get reads request->blocks blocks into received.
        // If it fails, the TtransferBox adds a second, task-modal warning box.
        return {{true, "Dowloading Safety Limits", 50,
                 [this, request](TDataCommClass &dc) {
                     return getStep(dc, "GLIM\r", request->received.data(), request->blocks, "Get Records Command");
                 },
                 TtransferBox{"Could not retrieve Safety Limits.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}}};
    }
};

class SecondBoxTest : public ::testing::Test {
protected:
    SecondBoxTest()
    {
        // One block of limits, while the thread asks for as many as its request says.
        sim.analyzer.addImage({"LIM", 1, 0x00});
        // The analyzer holds one block, so a request for 2 blocks waits for a second block that
        // never comes and times out.
        sim.analyzer.addCommand({"GLIM", kvsim::Direction::Get, "LIM"});
        sim.analyzer.setImage("LIM", limits);
    }
    const std::vector<std::uint8_t> limits = pattern(264, 5);
    Simulator sim{Carrier::Tcp};
    Host host;
};

TEST_F(SecondBoxTest, ACompletedGetShowsNoBox)
{
    LimitsRequest request(1);
    sim.aim(request);
    const Outcome outcome = runTransfer<LimitsDownloadThread>(request, host);
    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ(limits, request.limits);
}

TEST_F(SecondBoxTest, AGetThatTimesOutShowsItsBoxThenTheSecondBoxBothTaskModal)
{
    // Asks for two blocks against one, and sets limits beforehand so the test can show that the
    // failed transfer left them alone.
    LimitsRequest request(2);
    sim.aim(request);
    request.limits = pattern(10, 1);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    boxes.expect("Could not retrieve Safety Limits.", "Comm Error", kv::MB_ICONWARNING);

    const Outcome outcome = runTransfer<LimitsDownloadThread>(request, host);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_FALSE(outcome.applied);
    EXPECT_EQ(pattern(10, 1), request.limits);
    ASSERT_EQ(2u, boxes.shown().size());
    for (const kv::MessageBoxCall &box : boxes.shown()) {
        SCOPED_TRACE(box.text);
        // Each box must carry only the task-modal bit of the two modality flags, and only an OK
        // button.
        EXPECT_EQ(unsigned(kv::MB_TASKMODAL), box.flags & (kv::MB_TASKMODAL | kv::MB_SYSTEMMODAL));
        EXPECT_EQ(unsigned(kv::MB_OK), box.buttons());
    }
}

TEST_F(SecondBoxTest, ACancelledGetShowsOnlyOperationCancelled)
{
    LimitsRequest request(2);
    sim.aim(request);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);

    const Outcome outcome = runTransfer<LimitsDownloadThread>(request, host, [](TfrmProgress &dialog) {
        // Cancel once the first block has arrived and the link waits for the second.
        auto *poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll] {
            if (dialog.lblOperation->text() == "Dowloading Safety Limits" && dialog.transferProgress->value() >= 70) {
                poll->stop();
                dialog.btnCancel->click();
            }
        });
        poll->start(5);
    });

    EXPECT_EQ(kv::mrCancel, outcome.result);
    // A cancelled get shows only "Operation Cancelled."; neither the timeout box nor the step's
    // second box appears.
    boxes.verify();
    EXPECT_EQ(1u, boxes.shown().size());
}

// ---- a transfer whose own command is the first on the link ----

class EquipmentRequest : public TcommStruct {
public:
    void apply() override {}
    // Four blocks of 264 bytes from seed 9, the same block count as the analyzer's EQR image.
    std::vector<std::uint8_t> image = pattern(4 * 264, 9);
    bool refuseOpening = false;
};

// A link whose opening reports a failure instead of raising one.
class RefusingModule : public TdialogCommModule {
public:
    using TdialogCommModule::TdialogCommModule;
    // Opening fails by returning -1 rather than by throwing.
    int initialize() override { return -1; }
};

class EquipmentUploadThread : public TtransferThread {
public:
    EquipmentUploadThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TuploadThread")
    {
    }
    ~EquipmentUploadThread() override { WaitFor(); }

protected:
    // Without the handshake no GKVI is sent, and the bar never takes the handshake's value 25.
    bool sendsHandshake() const override { return false; }
    std::vector<TtransferCommand> commands() override
    {
        return {{true, "Putting Equipment Records", 50, [this](TDataCommClass &dc) {
                     // Puts all four blocks of the request's image with PEQR.
                     return putStep(dc, "PEQR\r", request()->image.data(), 4, "Put Data Command");
                 }}};
    }
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override
    {
        // Only a request with refuseOpening set gets the refusing module. Any other request opens
        // the frame's usual module.
        if (request()->refuseOpening)
            return std::make_unique<RefusingModule>(&holder, mode, TimeoutMs, PacketSize, &settings, dialog);
        return TtransferThread::createModule(holder, mode, settings);
    }

private:
    EquipmentRequest *request() const { return static_cast<EquipmentRequest *>(dialog->transferRequest()); }
};

class NoHandshakeTest : public ::testing::Test {
protected:
    void addEquipmentCommand(kvsim::Analyzer &analyzer)
    {
        // The EQR image starts as four blocks of 0xFF, so a match with the request's pattern
        // afterwards shows the put wrote every block.
        analyzer.addImage({"EQR", 4, 0xFF});
        analyzer.addCommand({"PEQR", kvsim::Direction::Put, "EQR"});
    }
    Host host;
};

TEST_F(NoHandshakeTest, ItsOwnCommandIsTheFirstOnTheWire)
{
    Simulator sim(Carrier::Tcp);
    addEquipmentCommand(sim.analyzer);
    EquipmentRequest request;
    request.direction = 0;
    sim.aim(request);

    const Outcome outcome = runTransfer<EquipmentUploadThread>(request, host);

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ((std::vector<std::string>{"PEQR"}), sim.analyzer.commandLog());
    EXPECT_EQ(request.image, sim.analyzer.image("EQR"));
    EXPECT_FALSE(contains(outcome.progress, 25)) << "no handshake step";
    EXPECT_EQ("Completed!", outcome.lastStatus);
    EXPECT_FALSE(host.holder.inUseNow()) << "a completed transfer releases the host's holder";
}

TEST_F(NoHandshakeTest, AFailedOpeningEndsWithItsOneTextAndResultTwo)
{
    struct Box {
        const char *text;
        const char *caption;
        unsigned modality;
    };
    struct Case {
        const char *name;
        Carrier carrier;       // USB with no analyzer plugged in makes the opening raise
        bool refuseOpening;    // the opening reports a failure
        bool cancelledFirst;   // the user has pressed Cancel before
        std::vector<Box> boxes;
    };
    // A refused opening shows one system-modal box. After Cancel it shows none. On USB with no
    // analyzer the opening throws, which shows two boxes, the last not system-modal.
    const Case cases[] = {
        {"opening refused", Carrier::Tcp, true, false,
         {{"Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_SYSTEMMODAL}}},
        {"opening refused after Cancel", Carrier::Tcp, true, true, {}},
        {"opening raises", Carrier::Usb, false, false,
         {{"Device Not Detected.\nPlease check connection.\n\nOperation Canceled.", "Error", 0},
          {"An unspecified error occurred.\nOperation Cancelled.", "Error", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Simulator sim(c.carrier);
        addEquipmentCommand(sim.analyzer);
        // Acquired at the start of each case and released at its end, so the next case can acquire
        // the holder again.
        ASSERT_NE(nullptr, host.holder.acquire(VSIcommClass::Socket));
        EquipmentRequest request;
        request.direction = 0;
        request.refuseOpening = c.refuseOpening;
        sim.aim(request);
        kvtest::MessageBoxScript boxes;
        for (const Box &box : c.boxes)
            boxes.expect(box.text, box.caption, kv::MB_ICONSTOP);

        const Outcome outcome = runTransfer<EquipmentUploadThread>(request, host, {}, [&](TfrmProgress &dialog) {
            if (c.cancelledFirst)
                dialog.setCancelled();
        });

        EXPECT_EQ(kv::mrCancel, outcome.result);
        EXPECT_FALSE(outcome.applied);
        EXPECT_TRUE(sim.analyzer.commandLog().empty());
        EXPECT_TRUE(host.holder.inUseNow()) << "only a completed transfer releases the host's holder";
        boxes.verify();
        ASSERT_EQ(c.boxes.size(), boxes.shown().size());
        if (!c.boxes.empty()) {
            // Compares only the system-modal bit of the last box shown.
            EXPECT_EQ(c.boxes.back().modality, boxes.shown().back().flags & kv::MB_SYSTEMMODAL);
        }
        host.holder.release();
    }
}

TEST_F(NoHandshakeTest, CancelWhileConnectingEndsAtOnceAndTheLaterTimeOutIsSilent)
{
    EquipmentRequest request;
    request.direction = 0;
    std::chrono::nanoseconds closedAfterPress{};

    // runCancelledWhileConnecting aims the request at its own unanswering listener, so no
    // Simulator is needed. The press-to-close time must stay under 250 ms.
    const Outcome outcome = runCancelledWhileConnecting<EquipmentUploadThread>(request, host, closedAfterPress);

    EXPECT_EQ(kv::mrCancel, outcome.result);
    EXPECT_LT(closedAfterPress, std::chrono::milliseconds(250));
}

// ---- commands that read the identification block ----

class RecordsRequest : public TcommStruct {
public:
    void apply() override {}
    TtransferThread::IdentificationBlock kvi{};
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> items;
};

// Fetches as many records (6 blocks each) and procedure items (6 to a block) as the analyzer
// announced in its identification block, then keeps the block.
class RecordsDownloadThread : public TtransferThread {
public:
    RecordsDownloadThread(bool, TfrmProgress *dialog, _hostInfoStruct *host)
        : TtransferThread(dialog, host, "Invalid Arguments For TdownloadThread")
    {
    }
    ~RecordsDownloadThread() override { WaitFor(); }

protected:
    std::vector<TtransferCommand> commands() override
    {
        auto *request = static_cast<RecordsRequest *>(dialog->transferRequest());
        // Reads the record count from offset 260 of the identification block and multiplies by 6
        // blocks per record. With 3 records this gives 18 blocks.
        const std::uint32_t recordBlocks = recordimage::readWord(identification().data() + 260) * 6u;
        const std::uint16_t itemCount = recordimage::readWord(identification().data() + 262);
        // Rounds up to whole blocks of 6 items: 7 items give (7 + 5) / 6 = 2 blocks, and 0 items
        // give 0.
        const std::uint32_t itemBlocks = (itemCount + 5u) / 6u;
        return {
            {true, "Downloading Test Records", 50,
             [=, this](TDataCommClass &dc) {
                 // The buffer is sized when the step runs, to whole packets, so getStep writes
                 // exactly the announced blocks.
                 request->records.resize(recordBlocks * PacketSize);
                 return getStep(dc, "GREC\r", request->records.data(), recordBlocks, "Get Records Command");
             }},
            {itemCount != 0, "Downloading Procedure Items", 75,
             [=, this](TDataCommClass &dc) {
                 request->items.resize(itemBlocks * PacketSize);
                 return getStep(dc, "GPDI\r", request->items.data(), itemBlocks, "Get Records Command");
             }},
            {true, "", -1,
             [=, this](TDataCommClass &) {
                 // The last command moves no data. It copies the identification block into the
                 // request after both gets have run.
                 request->kvi = identification();
                 return 0;
             }},
        };
    }
};

TEST(IdentificationBlockTest, LaterCommandsReadTheAnnouncedCounts)
{
    struct Case {
        std::uint16_t records;
        std::uint16_t items;
        std::vector<std::string> commands;
    };
    // 3 records and 7 items give 18 record blocks and 2 item blocks. 2 records and 0 items give 12
    // blocks and no GPDI.
    const Case cases[] = {
        {3, 7, {"GKVI", "GREC", "GPDI"}},
        {2, 0, {"GKVI", "GREC"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        Simulator sim(Carrier::Tcp);
        sim.analyzer.setIdentification({"KV480 #7", "SN-000042", "FW 2.31", c.records, c.items});
        const std::uint32_t recordBlocks = c.records * 6u, itemBlocks = (c.items + 5u) / 6u;
        sim.analyzer.addImage({"REC", recordBlocks, 0x00});
        sim.analyzer.addCommand({"GREC", kvsim::Direction::Get, "REC"});
        sim.analyzer.setImage("REC", pattern(recordBlocks * 264, 3));
        // The PDI image and command exist only when item blocks are announced, matching the
        // worker's skipped step.
        if (itemBlocks) {
            sim.analyzer.addImage({"PDI", itemBlocks, 0x00});
            sim.analyzer.addCommand({"GPDI", kvsim::Direction::Get, "PDI"});
            sim.analyzer.setImage("PDI", pattern(itemBlocks * 264, 4));
        }
        Host host;
        RecordsRequest request;
        sim.aim(request);

        const Outcome outcome = runTransfer<RecordsDownloadThread>(request, host);

        EXPECT_EQ(kv::mrOk, outcome.result);
        EXPECT_EQ(c.commands, sim.analyzer.commandLog());
        EXPECT_EQ(sim.analyzer.image("REC"), request.records);
        if (itemBlocks) {
            EXPECT_EQ(sim.analyzer.image("PDI"), request.items);
        }
        const std::vector<std::uint8_t> kvi = sim.analyzer.image("KVI");
        // The whole KVI image the analyzer served must equal the block the worker kept.
        EXPECT_TRUE(std::equal(kvi.begin(), kvi.end(), request.kvi.begin(), request.kvi.end()));
    }
}

} // namespace
