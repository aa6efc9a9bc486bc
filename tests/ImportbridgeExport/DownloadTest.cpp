// The export's download through the real progress dialog and worker against the simulated analyzer
// on loopback TCP: command order, boxes, result, and which files the run leaves.

#include "INSTR/Progress.h"
#include "Plugins/Importbridge/Export/TmupExport.h"
#include "tests/ImportbridgeExport/ExportFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace exporttest;
using importbridge::ExportBuffers;
using Log = std::vector<std::string>;

namespace {

std::string bytesOf(const void *data, std::size_t size)
{
    return std::string(static_cast<const char *>(data), size);
}

std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * seed + 1) % 251 + 1);
    return bytes;
}

class DownloadTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        simulator = std::make_unique<Simulator>();
    }
    void TearDown() override
    {
        simulator.reset();
        ExportTest::TearDown();
    }

    int download(ExportBuffers &buffers, const std::function<void(TfrmProgress &)> &whileShown = {},
                 importbridge::ExportLink link = {}, bool useSimulator = true)
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmProgress", [whileShown](QDialog &d) {
            if (whileShown)
                whileShown(static_cast<TfrmProgress &>(d));
        });
        const int result = importbridge::startExportDownload(useSimulator ? simulator->link() : link, &hostInfo,
                                                             buffers);
        dialogs.verify();
        return result;
    }

    // The three table files: the size of each, "earlier" for one the run left alone, "(none)".
    std::string files() const
    {
        std::string text;
        for (const char *file : {"Data/testProc.tmp", "Data/mit.tmp", "Data/pit.tmp"}) {
            const std::string bytes = exists(file) ? readFile(file) : std::string();
            text += std::string(file) + "=" +
                    (!exists(file) ? "(none)" : bytes == "earlier" ? "earlier" : std::to_string(bytes.size())) + ";";
        }
        return text;
    }

    std::unique_ptr<Simulator> simulator;
};

} // namespace

TEST_F(DownloadTest, RecordsItemsAndTablesArriveWholeAndTheTablesAreWritten)
{
    simulator->loadFixtures(2, 3);
    ExportBuffers buffers;
    EXPECT_EQ(download(buffers), 0);
    EXPECT_EQ(simulator->log(), (Log{"GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}));

    EXPECT_EQ(recordText(buffers.kvi.analyzerId), "KV480-IB");
    EXPECT_EQ(buffers.recordCount(), 2);
    EXPECT_EQ(buffers.itemCount(), 3);
    EXPECT_EQ(bytesOf(buffers.records.data(), 2 * sizeof(TEST_REC)), fixtureBytes("rec-2.bin"));
    EXPECT_EQ(bytesOf(buffers.items.data(), 3 * sizeof(PR_DATA)), fixtureBytes("pdi-3.bin"));
    EXPECT_EQ(readFile("Data/testProc.tmp"), fixtureBytes("tsp.bin"));
    EXPECT_EQ(readFile("Data/mit.tmp"), fixtureBytes("uin.bin"));
    EXPECT_EQ(readFile("Data/pit.tmp"), fixtureBytes("pri.bin"));
    EXPECT_EQ(files(), "Data/testProc.tmp=132000;Data/mit.tmp=45936;Data/pit.tmp=65472;");
}

TEST_F(DownloadTest, CountsDecideWhatIsAskedFor)
{
    struct Case {
        int records, items;
        Log log;
        int result;
        const char *boxText, *boxCaption; // nullptr: no box
        std::string files;
    };
    const std::string none = "Data/testProc.tmp=(none);Data/mit.tmp=earlier;Data/pit.tmp=earlier;";
    const std::string all = "Data/testProc.tmp=132000;Data/mit.tmp=45936;Data/pit.tmp=65472;";
    const Case cases[] = {
        {0, 3, {"GKVI"}, 1, "There are no records to download.\nOperation cancelled.", "No Data", none},
        {171, 3, {"GKVI"}, 1, "Number of test records out of range.\nOperation cancelled.", "Records out of range",
         none},
        {170, 3, {"GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}, 0, nullptr, nullptr, all},
        {2, 0, {"GKVI", "GREC", "GTSP"}, 0, nullptr, nullptr,
         "Data/testProc.tmp=132000;Data/mit.tmp=earlier;Data/pit.tmp=earlier;"},
        {2, 7, {"GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}, 0, nullptr, nullptr, all},
        {2, 3072, {"GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}, 0, nullptr, nullptr, all},
        {2, 3073, {"GKVI", "GREC", "GTSP"}, 1, "Number of procedure items out of range.\nOperation cancelled.",
         "Procedure items out of range", none},
    };
    const std::vector<std::uint8_t> records = pattern(170 * sizeof(TEST_REC), 7);
    const std::vector<std::uint8_t> items = pattern(3072 * sizeof(PR_DATA), 13);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.items) + " items");
        simulator = std::make_unique<Simulator>();
        simulator->loadFixtures(c.records, c.items);
        simulator->analyzer.setImage("REC", records);
        simulator->analyzer.setImage("PDI", items);
        std::remove(path("Data/testProc.tmp").c_str());
        writeFile("Data/mit.tmp", "earlier");
        writeFile("Data/pit.tmp", "earlier");
        kvtest::MessageBoxScript boxes;
        if (c.boxText)
            boxes.expect(c.boxText, c.boxCaption, kv::MB_ICONWARNING);
        ExportBuffers buffers;
        buffers.items[0].step = 77; // what a download without items must leave alone
        EXPECT_EQ(download(buffers), c.result);
        boxes.verify();
        for (const kv::MessageBoxCall &box : boxes.shown())
            EXPECT_TRUE(box.flags & kv::MB_TASKMODAL);
        EXPECT_EQ(simulator->log(), c.log);

        EXPECT_EQ(files(), c.files);
        if (c.result != 0)
            continue;
        // Records: 6 blocks each; items: whole blocks of 6, zero behind what the analyzer sent.
        const std::size_t recordBytes = c.records * sizeof(TEST_REC);
        EXPECT_EQ(bytesOf(buffers.records.data(), recordBytes), bytesOf(records.data(), recordBytes));
        EXPECT_EQ(bytesOf(buffers.records.data() + c.records, 1584 * 170 - recordBytes),
                  std::string(1584 * 170 - recordBytes, '\0'));
        const std::size_t itemBytes = (c.items + 5) / 6 * 264;
        if (c.items == 0) {
            EXPECT_EQ(buffers.items[0].step, 77);
            continue;
        }
        const auto *received = reinterpret_cast<const std::uint8_t *>(buffers.items.data());
        EXPECT_EQ(bytesOf(received, itemBytes), bytesOf(items.data(), itemBytes));
        EXPECT_EQ(bytesOf(received + itemBytes, 3072 * 44 - itemBytes), std::string(3072 * 44 - itemBytes, '\0'));
    }
}

TEST_F(DownloadTest, AFailedStepShowsItsBoxesAndWritesNoFile)
{
    struct Case {
        const char *name;
        kvsim::Faults faults;
        Log log;
        std::vector<std::pair<const char *, const char *>> boxes; // text, caption
        std::vector<unsigned> icons;
    };
    kvsim::Faults tspTimeout; // GREC's 12 blocks pass, GTSP stops after 100 of its 500
    tspTimeout.silentAfterBlocks = 100;
    kvsim::Faults uinFails;
    uinFails.unanswered = {"GUIN"};
    kvsim::Faults recordsFail;
    recordsFail.silentAfterBlocks = 5;
    const Case cases[] = {
        {"GTSP time-out", tspTimeout, {"GKVI", "GREC", "GTSP"},
         {{"Unknown Exception on Get Test Proc Command", "Error"}, {"Could not retrieve test procedures.", "Comm Error"}},
         {kv::MB_ICONSTOP, kv::MB_ICONWARNING}},
        {"GUIN unanswered", uinFails, {"GKVI", "GREC", "GTSP", "GPDI", "GUIN"},
         {{"Timeout Error.\nOperation Canceled.", "Error"}}, {kv::MB_ICONSTOP}},
        {"GREC time-out", recordsFail, {"GKVI", "GREC"},
         {{"Timeout Error.\nOperation Canceled.", "Error"}, {"Could not retrieve test records.", "Comm Error"}},
         {kv::MB_ICONSTOP, kv::MB_ICONWARNING}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        simulator = std::make_unique<Simulator>();
        simulator->loadFixtures(2, 3);
        simulator->analyzer.setFaults(c.faults);
        writeFile("Data/testProc.tmp", "earlier");
        kvtest::MessageBoxScript boxes;
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            boxes.expect(c.boxes[i].first, c.boxes[i].second, c.icons[i]);
        ExportBuffers buffers;
        EXPECT_EQ(download(buffers), 1);
        boxes.verify();
        for (const kv::MessageBoxCall &box : boxes.shown())
            EXPECT_TRUE(box.flags & kv::MB_TASKMODAL) << box.text;
        EXPECT_EQ(simulator->log(), c.log);
        EXPECT_EQ(readFile("Data/testProc.tmp"), "earlier");
        EXPECT_FALSE(exists("Data/mit.tmp"));
        EXPECT_EQ(buffers.kvi.recordCount, 0) << "the caller's buffers stay as they were";
    }
}

TEST_F(DownloadTest, ACancelShowsOnlyItsOwnBox)
{
    simulator->loadFixtures(2, 3);
    kvsim::Faults slow;
    slow.answerDelayMs = 30;
    simulator->analyzer.setFaults(slow);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
    ExportBuffers buffers;
    EXPECT_EQ(download(buffers,
                       [](TfrmProgress &progress) {
                           auto *poll = new QTimer(&progress);
                           QObject::connect(poll, &QTimer::timeout, &progress, [&progress, poll] {
                               if (progress.lblOperation->text() == "Downloading Test Records") {
                                   poll->stop();
                                   progress.btnCancel->click();
                               }
                           });
                           poll->start(5);
                       }),
              1);
    boxes.verify();
    EXPECT_EQ(simulator->log(), (Log{"GKVI", "GREC"}));
    EXPECT_FALSE(exists("Data/testProc.tmp"));
}

TEST_F(DownloadTest, AnUnknownLinkChoiceOpensNoLink)
{
    simulator->loadFixtures(2, 3);
    importbridge::ExportLink link = simulator->link();
    link.linkType = 3;
    kvtest::MessageBoxScript boxes;
    boxes.expect("Invalid State!\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
    ExportBuffers buffers;
    EXPECT_EQ(download(buffers, {}, link, false), 1);
    boxes.verify();
    EXPECT_TRUE(simulator->log().empty());
}
