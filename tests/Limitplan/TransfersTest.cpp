// Upload and download through the real settings and progress dialogs and the real worker threads,
// against the simulated analyzer on loopback TCP and on a pseudo-terminal.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/LimitText.h"
#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "INSTR/Progress.h"
#include "Platform/AnsiText.h"
#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Limitplan/LimitTransfers.h"
#include "tests/support/MessageBoxScript.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace limitplantest;

namespace {

// This is the question the frame asks before a download. The scripts match its whole text,
// including the line break.
constexpr char DownloadQuestion[] =
    "Downloaded safety limits will replace existing values.\nAre you sure you want to download?";

// Builds the 264-byte block the analyzer holds: the 220-byte table image, then 44 bytes of tail.
// With tail 0xFF it is what an upload must send. Another tail, such as 0x77 below, shows that a
// download ignores those bytes.
std::vector<std::uint8_t> blockOf(const LimitTables &tables, std::uint8_t tail)
{
    const LimitTablesImage image = encodeLimitTables(tables);
    std::vector<std::uint8_t> block(image.begin(), image.end());
    block.resize(264, tail);
    return block;
}

class TransfersTest : public LimitplanTest, public ::testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override
    {
        LimitplanTest::SetUp();
        // The simulator is made after the base SetUp has prepared the fixture. It takes the test's
        // parameter, TCP or pseudo-terminal, as its carrier.
        simulator = std::make_unique<Simulator>(GetParam());
    }

    void TearDown() override
    {
        // The link is torn down before the base fixture's own TearDown.
        simulator.reset();
        LimitplanTest::TearDown();
    }

    static void expectQuestion(kvtest::MessageBoxScript &boxes)
    {
        // The question is answered Yes, so the download goes on to the settings dialog.
        boxes.expect(DownloadQuestion, "Download Safety Limits?", kv::MB_ICONEXCLAMATION, kv::IDYES);
    }

    // Presses Download (the caller's script answers the question), aims the settings at the
    // simulator and lets the progress dialog run; whileShown runs in its modal loop.
    void download(TLimitplanFrame &frame, const std::function<void(TfrmProgress &)> &whileShown = {})
    {
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        dialogs.expect("TfrmProgress", [whileShown](QDialog &d) {
            if (whileShown)
                whileShown(static_cast<TfrmProgress &>(d));
        });
        frame.btnDownload->click();
        // This fails unless both scripted dialogs, settings and progress, appeared during the
        // click.
        dialogs.verify();
    }

    std::vector<std::string> log() const { return simulator->analyzer.commandLog(); }

    std::unique_ptr<Simulator> simulator;
};

// A second analyzer on the pseudo-terminal is not needed for the failure paths: TCP shows them.
class TransferFailureTest : public TransfersTest {};

} // namespace

// Every TransfersTest runs once per carrier, and the name lambda gives the suffixes Tcp and Pty.
INSTANTIATE_TEST_SUITE_P(Carriers, TransfersTest, ::testing::Values(Carrier::Tcp, Carrier::Pty),
                         [](const auto &info) { return info.param == Carrier::Tcp ? "Tcp" : "Pty"; });
// The failure tests run on TCP only.
INSTANTIATE_TEST_SUITE_P(Tcp, TransferFailureTest, ::testing::Values(Carrier::Tcp),
                         [](const auto &) { return "Tcp"; });

TEST_P(TransfersTest, UploadSendsTheTablesAsTheBoxesHoldThemThen44BytesFF)
{
    const LimitTables stored = tablesOf([](int i) { return 40 + i; });
    writeTables(stored);
    const std::string fileBefore = readFile("Data/limits.dat");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("dumps"))));
    simulator->analyzer.setDumpDirectory(path("dumps"));
    auto frame = makeFrame();
    // The box value 250 goes unchanged into entry 3 of the IEC 60601 table.
    box(*frame, "txt601_0")->setText("250");
    // The box text "12" is stored as 120, in tenths, as entry 1 of the expected table shows.
    box(*frame, "txt601_ir_AP")->setText("12");

    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("TfrmProgress");
    frame->btnUpload->click();
    dialogs.verify();

    // Only the two edited entries differ from the file's tables; every other entry goes out as
    // stored.
    LimitTables sent = stored;
    sent[ltIEC60601].entry[3] = 250;
    sent[ltIEC60601].entry[1] = 120;
    const std::vector<std::uint8_t> expected = blockOf(sent, 0xFF);
    // The log holds GKVI then PLIM and no GLIM, so an upload reads nothing back from the analyzer.
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PLIM"}), log());
    EXPECT_EQ(expected, simulator->analyzer.image("LIM"));
    const std::string dumped = readFile("dumps/LIM.bin");
    EXPECT_EQ(std::string(expected.begin(), expected.end()), dumped) << "exactly one block of 264 bytes";
    EXPECT_EQ(fileBefore, readFile("Data/limits.dat")) << "an upload writes no file";
}

TEST_P(TransfersTest, DownloadShowsTheAnalyzersTablesAndLeavesTheFileToReturn)
{
    auto frame = makeFrame();
    const LimitTables analyzers = tablesOf([](int i) { return 500 + i; });
    // The tail is 0x77 rather than 0xFF, so it becomes visible whether bytes 220 to 263 are
    // ignored.
    simulator->analyzer.setImage("LIM", blockOf(analyzers, 0x77));
    {
        kvtest::MessageBoxScript boxes;
        expectQuestion(boxes);
        // This check runs inside the progress dialog's loop. "2.0" is the default the frame shows,
        // because no file was written before makeFrame.
        download(*frame, [&frame](TfrmProgress &) {
            EXPECT_EQ("2.0", frame->findChild<TSafetyLimitsEdit *>("txt601_ir_L1L2")->text8())
                << "the boxes change only after the dialog";
        });
    }
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GLIM"}), log());
    EXPECT_EQ(analyzers, frame->currentTables) << "bytes 220 to 263 are not used";
    // Entry 0 (500) shows in tenths as "50.0", and entry 2 shows as "502". Entry 92 across the
    // tables (92 / 22 = table 4, entry 4) shows as 500 + 92 = "592".
    EXPECT_EQ("50.0", box(*frame, "txt601_ir_L1L2")->text8());
    EXPECT_EQ("502", box(*frame, "txt601_pe")->text8());
    EXPECT_EQ("592", box(*frame, "txt610_1")->text8());
    EXPECT_FALSE(exists("Data/limits.dat")) << "written at Return, not before";
    // dataNotSaved is 1 while the write is pending; Exit writes the file and sets it back to 0.
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    frame->btnExit->click();
    EXPECT_EQ(analyzers, fileTables()) << "entries without a box keep the analyzer's values";
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_P(TransferFailureTest, AFreshAnalyzersFFLimitsAreShownKeptAndRefusedUntilChanged)
{
    auto frame = makeFrame();
    {
        kvtest::MessageBoxScript boxes;
        expectQuestion(boxes);
        download(*frame);
    }
    // No image was set, so the simulator's own content is downloaded. Its 0xFFFF entries show as
    // 6553.5 in tenths and as 65535.
    EXPECT_EQ("6553.5", box(*frame, "txt601_ir_L1L2")->text8());
    EXPECT_EQ("65535", box(*frame, "txt601_pe")->text8());
    // The frame must be the active window for focus changes to reach the boxes. processEvents
    // delivers each focus change before the next step.
    showActive(*frame);
    box(*frame, "txt601_ir_L1L2")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(limitkit::InsulationRangeText, "Invalid data entered", kv::MB_ICONEXCLAMATION);
        // Leaving L1L2 while it holds 6553.5 raises the insulation range box, and focus returns to
        // L1L2. Exit still keeps the value.
        box(*frame, "txt601_ir_AP")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    EXPECT_TRUE(box(*frame, "txt601_ir_L1L2")->hasFocus());
    frame->btnExit->click();
    EXPECT_EQ(tablesOf([](int) { return 0xFFFF; }), fileTables()) << "nothing is lost";
}

TEST_P(TransferFailureTest, AFailedGetShowsTheLinksBoxThenItsOwnAndChangesNothing)
{
    simulator->analyzer.addImage({"LIM", 0, 0xFF}); // GLIM gets no answer
    writeTables(tablesOf([](int i) { return 40 + i; }));
    auto frame = makeFrame();
    // This is taken after the frame has read the file (40 + i). So "4.0" below is entry 0, the
    // value 40, shown in tenths.
    const LimitTables before = frame->currentTables;
    {
        kvtest::MessageBoxScript boxes;
        expectQuestion(boxes);
        boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        boxes.expect("Could not retrieve Safety Limits.", "Comm Error", kv::MB_ICONWARNING);
        download(*frame);
        boxes.verify();
        // Index 0 is the download question, and every box after it must be task-modal.
        for (std::size_t i = 1; i < boxes.shown().size(); ++i)
            EXPECT_TRUE(boxes.shown()[i].flags & kv::MB_TASKMODAL) << boxes.shown()[i].text;
    }
    EXPECT_EQ(before, frame->currentTables);
    EXPECT_EQ("4.0", box(*frame, "txt601_ir_L1L2")->text8());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_P(TransferFailureTest, ACancelledGetShowsOnlyOperationCancelled)
{
    simulator->analyzer.addImage({"LIM", 0, 0xFF});
    auto frame = makeFrame();
    kvtest::MessageBoxScript boxes;
    expectQuestion(boxes);
    boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
    download(*frame, [](TfrmProgress &progress) {
        // The timer is parented to the dialog, so it ends with it. Every 5 ms it checks the
        // operation label, matching the label text exactly as the dialog sets it, and presses
        // Cancel once, then stops.
        auto *poll = new QTimer(&progress);
        QObject::connect(poll, &QTimer::timeout, &progress, [&progress, poll] {
            if (progress.lblOperation->text() == "Dowloading Safety Limits") {
                poll->stop();
                progress.btnCancel->click();
            }
        });
        poll->start(5);
    });
    boxes.verify();
    // Cancelling leaves the frame's default tables in place and sets no unsaved flag.
    EXPECT_EQ(limitplan::defaultLimitTables(), frame->currentTables);
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_P(TransferFailureTest, CancelledSettingsOrAnEmptyAddressFieldStartNothing)
{
    auto frame = makeFrame();
    {
        kvtest::ModalScript dialogs;
        // The settings dialog is cancelled, so the upload sends nothing.
        simulator->expectSettings(dialogs, true);
        frame->btnUpload->click();
    }
    {
        kvtest::MessageBoxScript boxes;
        // The question is answered No, so the download stops before any settings dialog opens.
        boxes.expect(DownloadQuestion, "Download Safety Limits?", kv::MB_ICONEXCLAMATION, kv::IDNO);
        frame->btnDownload->click();
    }
    {
        // The settings dialog itself refuses an empty address field and stays open.
        kvtest::MessageBoxScript boxes;
        // The caption is the application name converted to ANSI text.
        boxes.expect("'' is not a valid integer value", kv::toAnsi(QApplication::applicationName()), kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        Simulator::expectSettingsWithEmptyOctet(dialogs);
        frame->btnUpload->click();
    }
    // None of the three paths sent a command to the analyzer.
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST(LimitsBlock, TheUploadBlockIsTheTablesThen44BytesFFAndADownloadTakesOnlyTheTables)
{
    const LimitTables tables = tablesOf([](int i) { return 0x0102 * (i + 1); });
    const limitplan::LimitsBlock block = limitplan::buildLimitsBlock(tables);
    EXPECT_EQ(blockOf(tables, 0xFF), std::vector<std::uint8_t>(block.begin(), block.end()));

    LimitTables received{};
    // The request writes into received only in apply(). Until then, received stays zeroed whatever
    // the block holds.
    limitplan::TdownloadCommStruct request(&received);
    std::copy(block.begin(), block.end(), request.block.begin());
    // Byte 220 is the first byte of the tail. Changing it leaves the applied tables the same.
    request.block[220] = 0x00;
    EXPECT_EQ(LimitTables{}, received) << "nothing before the completed transfer is applied";
    request.apply();
    EXPECT_EQ(tables, received);
}
