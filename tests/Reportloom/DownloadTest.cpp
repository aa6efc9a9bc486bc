// The download through the real settings and progress dialogs and the real worker, against the
// simulated analyzer on loopback TCP and on a pseudo-terminal.

#include "tests/Reportloom/ReportloomFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "INSTR/Progress.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/WriteFault.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

// Copies size raw bytes from memory into a string, so structures and buffers can be compared byte
// for byte.
std::string bytesOf(const void *data, std::size_t size)
{
    return std::string(static_cast<const char *>(data), size);
}

// Takes at most size bytes of the named analyzer image. An image shorter than size gives a shorter
// string, so a mismatch shows up in the comparison rather than as a read past the end.
std::string imageBytes(const kvsim::Analyzer &analyzer, const char *name, std::size_t size)
{
    const std::vector<std::uint8_t> image = analyzer.image(name);
    return std::string(image.begin(), image.begin() + std::min(size, image.size()));
}

// Every test here runs once per carrier, TCP and pseudo-terminal, each with a fresh simulator
// built in SetUp.
class DownloadTest : public ReportloomTest, public ::testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override
    {
        ReportloomTest::SetUp();
        simulator = std::make_unique<Simulator>(GetParam());
    }
    void TearDown() override
    {
        // The simulator is destroyed before the base fixture tears down.
        simulator.reset();
        ReportloomTest::TearDown();
    }

    // One press of Download, with the settings dialog aimed at the simulator; whileShown runs in
    // the progress dialog's loop.
    void download(TReportloomFrame &frame, const std::function<void(TfrmProgress &)> &whileShown = {})
    {
        // The settings dialog is answered first by the simulator's script, then the progress
        // dialog. When no whileShown action is given, the progress dialog is left to finish on its
        // own.
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        dialogs.expect("TfrmProgress", [whileShown](QDialog &d) {
            if (whileShown)
                whileShown(static_cast<TfrmProgress &>(d));
        });
        // The click handler is called directly, not through the button.
        frame.BtnDownloadClick();
        dialogs.verify();
    }

    std::vector<std::string> log() const { return simulator->analyzer.commandLog(); }

    // The frame's store and list, and the five files, as one comparable text.
    std::string state(const TReportloomFrame &frame) const
    {
        // The parts are concatenated in a fixed order: identification, records, items, report cell
        // texts in column 2 each followed by '|', the count label, then the five files. Two
        // snapshots compare equal only if nothing among them changed. A missing file reads as
        // "(none)", which is different from an empty one.
        std::string text = bytesOf(&frame.identification(), sizeof(KVI));
        text += bytesOf(frame.testRecords().data(), frame.testRecords().size() * sizeof(TEST_REC));
        text += bytesOf(frame.procedureItems().data(), frame.procedureItems().size() * sizeof(PR_DATA));
        for (int row = 0; row < frame.sgReports->RowCount(); ++row)
            text += frame.sgReports->Cells(2, row).toStdString() + "|";
        text += frame.LabelTestRecCount->text().toStdString();
        for (const char *file : {"Data/mit.tmp", "Data/pit.tmp", "Data/kvi.dat", "Data/rec.dat", "Data/pdi.dat"})
            text += exists(file) ? readFile(file) : std::string("(none)");
        return text;
    }

    std::unique_ptr<Simulator> simulator;
};

TEST_P(DownloadTest, RecordsItemsAndBothTablesArriveAndAreWritten)
{
    // Three records and seven items are loaded into the simulated analyzer.
    simulator->loadFixtures(3, 7);
    auto frame = makeFrame();
    download(*frame);
    // A full download sends the five gets in this order, with identification first and the two
    // tables last.
    EXPECT_EQ(log(), (std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN", "GPRI"}));

    const kvsim::Analyzer &analyzer = simulator->analyzer;
    EXPECT_EQ(frame->recordCount(), 3);
    EXPECT_EQ(frame->itemCount(), 7);
    // Records are 1584 bytes each and items 44, so three records fill 4752 bytes and seven items
    // 308.
    EXPECT_EQ(bytesOf(frame->testRecords().data(), 3 * sizeof(TEST_REC)), imageBytes(analyzer, "REC", 3 * 1584));
    EXPECT_EQ(bytesOf(frame->procedureItems().data(), 7 * sizeof(PR_DATA)), imageBytes(analyzer, "PDI", 7 * 44));
    EXPECT_EQ(recordText(frame->identification().serialNumber), "SN12345");

    // Both table files are written whole from the analyzer images. The next two lines fix their
    // lengths at 45936 and 65472 bytes, whatever the record and item counts.
    EXPECT_EQ(readFile("Data/mit.tmp"), imageBytes(analyzer, "UIN", 45936));
    EXPECT_EQ(readFile("Data/pit.tmp"), imageBytes(analyzer, "PRI", 65472));
    EXPECT_EQ(readFile("Data/mit.tmp").size(), 45936u);
    EXPECT_EQ(readFile("Data/pit.tmp").size(), 65472u);
    EXPECT_EQ(readFile("Data/kvi.dat"), imageBytes(analyzer, "KVI", 264));
    EXPECT_EQ(readFile("Data/rec.dat"), fixtureBytes("rec-3.bin"));
    EXPECT_EQ(readFile("Data/pdi.dat"), fixtureBytes("pdi-7.bin"));

    // After the download, the grid lists all three reports with one of them selected.
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 3);
    EXPECT_EQ(frame->LabelTestRecCount->text(), "3 Test Reports");
    EXPECT_EQ(frame->sgReports->getSelCount(), 1);
}

// With zero items, no items are fetched and neither table is fetched, so the download stops after
// GREC.
TEST_P(DownloadTest, NoItemsEndsAfterTheRecordsAndKeepsTheTables)
{
    simulator->loadFixtures(3, 0);
    writeFile("Data/mit.tmp", "earlier master");
    writeFile("Data/pit.tmp", "earlier proprietary");
    auto frame = makeFrame();
    download(*frame);
    EXPECT_EQ(log(), (std::vector<std::string>{"GKVI", "GREC"}));
    EXPECT_EQ(frame->recordCount(), 3);
    EXPECT_EQ(frame->itemCount(), 0);
    // Table files from an earlier download are left as they were.
    EXPECT_EQ(readFile("Data/mit.tmp"), "earlier master");
    EXPECT_EQ(readFile("Data/pit.tmp"), "earlier proprietary");
    // pdi.dat is still written, with no bytes in it.
    EXPECT_EQ(readFile("Data/pdi.dat"), "");
    // The records file is 3 * 1584 = 4752 bytes long.
    EXPECT_EQ(readFile("Data/rec.dat").size(), 3u * 1584);
}

INSTANTIATE_TEST_SUITE_P(Carriers, DownloadTest, ::testing::Values(Carrier::Tcp, Carrier::Pty),
                         [](const auto &info) { return info.param == Carrier::Tcp ? "Tcp" : "Pty"; });

// The rest over TCP only: the carrier makes no difference to them.
class DownloadRulesTest : public DownloadTest {};

TEST_P(DownloadRulesTest, CountsOutOfRangeStopWithTheirBoxAndSendNothingMore)
{
    struct Case {
        int records, items;
        const char *text, *caption;
        std::vector<std::string> log;
    };
    // Zero records gets its own box. 171 and 65535 records are out of range, while 170, in the
    // next test, is accepted. 3073 items is out of range and 3072 is accepted. The items count is
    // checked only after GREC, which is why that case logs two commands.
    const Case cases[] = {
        {0, 7, "There are no records to download.\nOperation cancelled.", "No Data", {"GKVI"}},
        {171, 7, "Number of test records out of range.\nOperation cancelled.", "Records out of range", {"GKVI"}},
        {65535, 7, "Number of test records out of range.\nOperation cancelled.", "Records out of range", {"GKVI"}},
        {3, 3073, "Number of procedure items out of range.\nOperation cancelled.", "Procedure items out of range",
         {"GKVI", "GREC"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption + std::string(" ") + std::to_string(c.records) + "/" + std::to_string(c.items));
        // Each case gets a new simulator with its own counts and command log, and a new frame.
        simulator = std::make_unique<Simulator>(Carrier::Tcp);
        simulator->loadFixtures(c.records, c.items);
        auto frame = makeFrame();
        // The state before the download must equal the state after: a rejected count changes no
        // memory, file or display.
        const std::string before = state(*frame);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.text, c.caption, kv::MB_ICONSTOP);
        download(*frame);
        boxes.verify();
        // The stop box must be task-modal.
        EXPECT_TRUE(boxes.shown().at(0).flags & kv::MB_TASKMODAL);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(state(*frame), before);
    }
}

TEST_P(DownloadRulesTest, TheLargestCountsAreFetchedWhole)
{
    // These are the largest counts accepted: 170 records of 1584 bytes and 3072 items of 44 bytes.
    std::vector<std::uint8_t> records(170 * 1584), items(3072 * 44);
    // The fill patterns repeat every 256 bytes but do not line up with record or item boundaries.
    // A block stored at the wrong offset, or left out, changes the compared bytes.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = static_cast<std::uint8_t>(i * 13 + 5);
    simulator->loadFixtures(170, 3072);
    simulator->analyzer.setImage("REC", records);
    simulator->analyzer.setImage("PDI", items);
    auto frame = makeFrame();
    download(*frame);
    EXPECT_EQ(log(), (std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN", "GPRI"}));
    // Every record byte must reach memory, and every item byte must reach pdi.dat.
    EXPECT_EQ(bytesOf(frame->testRecords().data(), records.size()), std::string(records.begin(), records.end()));
    EXPECT_EQ(readFile("Data/pdi.dat"), std::string(items.begin(), items.end()));
    EXPECT_EQ(frame->LabelTestRecCount->text(), "170 Test Reports");
}

TEST_P(DownloadRulesTest, AFailureInTheTablesLeavesTheEarlierDownloadWhole)
{
    simulator->loadFixtures(2, 6);
    auto frame = makeFrame();
    download(*frame);
    // The first, successful download is the state the failed one must leave intact.
    ASSERT_EQ(frame->recordCount(), 2);
    const std::string before = state(*frame);

    // Now 3 records and 7 items; the analyzer stops answering inside GUIN (after the 18 blocks of GREC
    // and the 2 of GPDI).
    simulator = std::make_unique<Simulator>(Carrier::Tcp);
    simulator->loadFixtures(3, 7);
    kvsim::Faults faults;
    faults.silentAfterBlocks = 20;
    simulator->analyzer.setFaults(faults);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    download(*frame);
    boxes.verify();
    EXPECT_EQ(log(), (std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN"}));
    // Memory, the grid, the label and all five files still hold the first download's two records
    // and six items.
    EXPECT_EQ(state(*frame), before);
}

TEST_P(DownloadRulesTest, AFailedRecordGetShowsTheSecondBoxACancelOnlyItsOwn)
{
    simulator->loadFixtures(3, 7);
    auto frame = makeFrame();
    const std::string before = state(*frame);
    {
        kvsim::Faults faults;
        // The analyzer goes silent after five blocks.
        faults.silentAfterBlocks = 5;
        simulator->analyzer.setFaults(faults);
        kvtest::MessageBoxScript boxes;
        boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        // The timeout box comes first and the retrieval warning second. Both must be task-modal.
        boxes.expect("Could not retrieve test records.", "Comm Error", kv::MB_ICONWARNING);
        download(*frame);
        boxes.verify();
        for (const kv::MessageBoxCall &box : boxes.shown())
            EXPECT_TRUE(box.flags & kv::MB_TASKMODAL) << box.text;
        EXPECT_EQ(state(*frame), before);
    }
    {
        simulator = std::make_unique<Simulator>(Carrier::Tcp);
        simulator->loadFixtures(3, 7);
        kvsim::Faults slow;
        // A 30 ms delay on each answer keeps the record download running long enough for the
        // cancel below to land inside it.
        slow.answerDelayMs = 30;
        simulator->analyzer.setFaults(slow);
        kvtest::MessageBoxScript boxes;
        // Only this box is expected; a user's Cancel does not bring up the retrieval warning as
        // well.
        boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
        download(*frame, [](TfrmProgress &progress) {
            // The timer is parented to the progress dialog and is deleted with it.
            auto *poll = new QTimer(&progress);
            // The timer checks every 5 ms for the record download's label. It stops itself before
            // clicking, so Cancel is pressed only once.
            QObject::connect(poll, &QTimer::timeout, &progress, [&progress, poll] {
                if (progress.lblOperation->text() == "Downloading Test Records") {
                    poll->stop();
                    progress.btnCancel->click();
                }
            });
            poll->start(5);
        });
        boxes.verify();
        // Nothing is requested after the cancelled GREC.
        EXPECT_EQ(log(), (std::vector<std::string>{"GKVI", "GREC"}));
        EXPECT_EQ(state(*frame), before);
    }
}

// The files of a download land together or none does. When one cannot be written it is reported,
// the dumps of the earlier download stay, and the tables of the earlier download (files that would
// otherwise be read) are removed: they would name other records' steps.
TEST_P(DownloadRulesTest, AFileThatCannotBeWrittenIsReportedAndTheStaleTablesRemoved)
{
    // The first fault caps file size at 50000 bytes. mit.tmp (45936 bytes) and the dumps fit under
    // it; pit.tmp (65472 bytes) does not. The second fault puts a folder where mit.tmp goes. The
    // last field names the file the error box must report.
    const kvtest::WriteFault faults[] = {
        {"pit.tmp meets a size limit that mit.tmp and the dumps fit", 50000, nullptr, "Data/pit.tmp"},
        {"a folder where mit.tmp belongs", 0, "Data/mit.tmp", "Data/mit.tmp"},
    };
    for (const kvtest::WriteFault &fault : faults) {
        SCOPED_TRACE(fault.name);
        simulator = std::make_unique<Simulator>(Carrier::Tcp);
        simulator->loadFixtures(3, 7);
        // Stale tables and dumps are written first, so the test can check which files are removed
        // and which are kept.
        writeFile("Data/mit.tmp", "stale master table");
        writeFile("Data/pit.tmp", "stale proprietary table");
        for (const char *dump : {"Data/kvi.dat", "Data/rec.dat", "Data/pdi.dat"})
            writeFile(dump, "earlier dump");
        auto frame = makeFrame();
        kvtest::MessageBoxScript boxes;
        // The box must name the full path of the file that failed.
        boxes.expect("Could not write " + path(fault.failed) + ".", "File Error", kv::MB_ICONWARNING);
        {
            const kvtest::WriteFaultScope scope(fault, dir());
            ASSERT_TRUE(scope.active());
            download(*frame);
            // While the fault is active, something still exists at mit.tmp only in the folder
            // case.
            EXPECT_EQ(exists("Data/mit.tmp"), fault.folderInPlace != nullptr) << "only a folder stays";
        }
        boxes.verify();
        EXPECT_EQ(frame->recordCount(), 3) << "the records in memory are the new ones";
        // After the fault scope ends, neither table exists at its path.
        EXPECT_FALSE(exists("Data/mit.tmp"));
        EXPECT_FALSE(exists("Data/pit.tmp"));
        for (const char *dump : {"Data/kvi.dat", "Data/rec.dat", "Data/pdi.dat"})
            EXPECT_EQ(readFile(dump), "earlier dump") << dump;
    }
}

TEST_P(DownloadRulesTest, CancelInTheSettingsSendsNothing)
{
    simulator->loadFixtures(3, 7);
    auto frame = makeFrame();
    kvtest::ModalScript dialogs;
    // With the flag set, the settings dialog is cancelled. The button is clicked for real here, so
    // its signal connection is covered too.
    simulator->expectSettings(dialogs, true);
    frame->BtnDownload->click();
    dialogs.verify();
    EXPECT_TRUE(log().empty());
    // No command reaches the analyzer and no record arrives.
    EXPECT_EQ(frame->recordCount(), 0);
}

// The rules tests are instantiated only over TCP.
INSTANTIATE_TEST_SUITE_P(Tcp, DownloadRulesTest, ::testing::Values(Carrier::Tcp));

} // namespace
