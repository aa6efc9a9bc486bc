// Defira upload and download against the simulated analyzer on loopback TCP and a pseudo-terminal,
// byte for byte: GDIN/PDIN move the 150-record table as the file holds it, GDFB/PDFB the 24
// autosequences.

#include "tests/Defiraplan/DefiraFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "tests/support/ModalScript.h"
#include "tools/kv480sim/Analyzer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace defiratest;

namespace {

constexpr char Question[] =
    "Downloading data will replace existing Defira Tests and Autosequences.\nAre you sure you want to download?";

class TransfersTest : public DefiraTest, public kvtest::TesterTransfers {
protected:
    TransfersTest() : TesterTransfers(holder) {}

    // An upload through the settings and progress dialogs.
    void upload(TTesterAutoseqFrame &frame)
    {
        kvtest::ModalScript dialogs;
        expectTransfer(dialogs);
        frame.btnUpload->click();
        dialogs.verify();
    }
};

} // namespace

TEST_F(TransfersTest, UploadSendsAllOfTheTableAndTheRecordsInMemory)
{
    auto frame = makeLoadedFrame();
    frame->records[5] = frame->records[0]; // an edit not saved yet goes as it stands
    kvsim::Faults paced; // every step lasts long enough to be seen
    paced.answerDelayMs = 20;
    analyzer.setFaults(paced);
    std::vector<std::string> statuses;
    kvtest::ModalScript dialogs;
    expectTransfer(dialogs, [&statuses](TfrmProgress &dialog) {
        const std::string status = dialog.lblOperation->text().toStdString();
        if (statuses.empty() || statuses.back() != status)
            statuses.push_back(status);
    });
    frame->btnUpload->click();
    dialogs.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "PDIN", "PDFB"}), analyzer.commandLog());
    EXPECT_EQ(tableImage(), text(analyzer.image("DIN"))) << "all 150 records, as the file holds them";
    EXPECT_EQ(recordBytes(*frame), text(analyzer.image("DFB")));
    EXPECT_FALSE(holder.inUseNow());
    const std::vector<std::string> steps = {"Uploading Proprietary Instructions", "Uploading Defira Autosequences"};
    EXPECT_NE(statuses.end(), std::search(statuses.begin(), statuses.end(), steps.begin(), steps.end()))
        << ::testing::PrintToString(statuses);
}

// A table file longer than the table sends the 150 records and nothing past them.
TEST_F(TransfersTest, AnUploadSendsTheTableAndNothingPastIt)
{
    auto frame = makeLoadedFrame();
    writeFile("Data/dfx.dat", tableImage() + "user's notes");
    upload(*frame);

    EXPECT_EQ((std::vector<std::string>{"GKVI", "PDIN", "PDFB"}), analyzer.commandLog());
    EXPECT_EQ(tableImage(), text(analyzer.image("DIN")));
}

TEST_F(TransfersTest, DownloadWritesTheTableAndReplacesTheRecords)
{
    std::vector<TDefAutoSeq> sent(24);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i].setTitles("KV " + std::to_string(i + 1), "");
        sent[i].setStep(0, int(146 - i));
        sent[i].setTesterPort(6);
    }
    const std::string wire = bytesOf(sent);
    analyzer.setImage("DFB", {wire.begin(), wire.end()});
    std::string table(6600, '\x5A');
    table[0] = 'Q';
    analyzer.setImage("DIN", {table.begin(), table.end()});

    auto frame = makeLoadedFrame();
    writeFile("Data/dfx.dat", tableImage() + "TAIL");
    kvtest::MessageBoxScript boxes;
    boxes.expect(Question, "Download Defira Data?", kv::MB_ICONWARNING, kv::IDYES);
    kvtest::ModalScript dialogs;
    expectTransfer(dialogs);
    frame->btnDownload->click();
    dialogs.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GDIN", "GDFB"}), analyzer.commandLog());
    EXPECT_EQ(table + "TAIL", readFile("Data/dfx.dat")) << "written over the start of the existing file";
    EXPECT_EQ(wire, recordBytes(*frame));
    EXPECT_EQ(bytesOf(numberedRecords()), readFile("Data/defira.asq")) << "the file waits for Return";
    EXPECT_EQ("1. KV 1", frame->lstAutoSeq->item(0)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->btnExitClick();
    EXPECT_EQ(wire, readFile("Data/defira.asq"));
}

TEST_F(TransfersTest, AFreshAnalyzerHoldsTwentyFourDefaultRecordsAndAnEmptyTable)
{
    const kvsim::Analyzer fresh(kvsim::Memory::Fresh);
    for (const char *image : {"DFB", "DIN"})
        analyzer.setImage(image, fresh.image(image));
    auto frame = makeLoadedFrame();
    kvtest::MessageBoxScript boxes;
    boxes.expect(Question, "Download Defira Data?", kv::MB_ICONWARNING, kv::IDYES);
    kvtest::ModalScript dialogs;
    expectTransfer(dialogs);
    frame->btnDownload->click();
    dialogs.verify();
    EXPECT_EQ(bytesOf(std::vector<TDefAutoSeq>(24)), recordBytes(*frame));
    EXPECT_EQ(kvtest::fileBytes(kvtest::sourcePath("Plugins/Defiraplan/Data/dfx.dat")), readFile("Data/dfx.dat"))
        << "the table the program ships";
}

TEST_F(TransfersTest, FailuresChangeNothing)
{
    using During = std::function<void(TfrmProgress &, kvsim::Analyzer &)>;
    struct Box {
        std::string text, caption;
        unsigned icon;
    };
    struct Case {
        const char *what;
        bool upload;
        kvsim::Faults faults;
        During during;
        std::vector<Box> boxes;
        std::vector<std::string> commands;
    };
    kvsim::Faults silent;
    silent.silent = true;
    kvsim::Faults refused;
    refused.replies[0] = "XX";
    kvsim::Faults slow;
    slow.answerDelayMs = 60;
    const auto atAutoSeqs = [](std::function<void(TfrmProgress &, kvsim::Analyzer &)> act) -> During {
        return [act, done = false](TfrmProgress &dialog, kvsim::Analyzer &analyzer) mutable {
            if (!done && dialog.lblOperation->text() == "Dowloading Defira Autosequences") {
                done = true;
                act(dialog, analyzer);
            }
        };
    };
    const Case cases[] = {
        {"no answer to the handshake", false, silent, {}, {{"Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP}},
         {"GKVI"}},
        {"a refused go-ahead on the table", true, refused, {},
         {{"Could not establish communications with analyzer.\nOperation Canceled.", "Error", kv::MB_ICONSTOP}},
         {"GKVI", "PDIN"}},
        {"a dropped line during the autosequences, the table already in", false, slow,
         atAutoSeqs([](TfrmProgress &, kvsim::Analyzer &analyzer) {
             kvsim::Faults faults;
             faults.dropAfterBlocks = 1;
             analyzer.setFaults(faults);
         }),
         {{"An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error",
           kv::MB_ICONSTOP},
          {"Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP},
          {"Could not retrieve Defira Autosequences.", "Comm Error", kv::MB_ICONWARNING}},
         {"GKVI", "GDIN", "GDFB"}},
        {"Cancel during the autosequences", false, slow,
         atAutoSeqs([](TfrmProgress &dialog, kvsim::Analyzer &) { dialog.btnCancel->click(); }),
         {{"Operation Cancelled.", "Error", kv::MB_ICONSTOP}}, {"GKVI", "GDIN", "GDFB"}},
        {"a table one byte short is never sent", true, {}, {},
         {{"Could not open proprietary instruction data file for reading.", "Error Opening File", kv::MB_ICONSTOP}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        analyzer.setFaults({});
        const std::size_t logStart = analyzer.commandLog().size();
        auto frame = makeLoadedFrame();
        if (c.commands.empty())
            writeFile("Data/dfx.dat", tableImage().substr(0, 6599));
        const std::string recordsBefore = recordBytes(*frame);
        const std::string tableBefore = readFile("Data/dfx.dat");
        analyzer.setFaults(c.faults);
        kvtest::MessageBoxScript boxes;
        if (!c.upload)
            boxes.expect(Question, "Download Defira Data?", kv::MB_ICONWARNING, kv::IDYES);
        for (const Box &box : c.boxes)
            boxes.expect(box.text, box.caption, box.icon);
        kvtest::ModalScript dialogs;
        During during = c.during;
        expectTransfer(dialogs, [this, &during](TfrmProgress &dialog) {
            if (during)
                during(dialog, analyzer);
        }, !c.commands.empty());
        (c.upload ? frame->btnUpload : frame->btnDownload)->click();
        dialogs.verify();
        boxes.verify();
        analyzer.setFaults({});
        const std::vector<std::string> log = analyzer.commandLog();
        EXPECT_EQ(c.commands, std::vector<std::string>(log.begin() + std::ptrdiff_t(logStart), log.end()));
        EXPECT_EQ(recordsBefore, recordBytes(*frame));
        EXPECT_EQ(tableBefore, readFile("Data/dfx.dat"));
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        EXPECT_TRUE(holder.inUseNow()) << "a failure leaves the host's holder alone";
    }
}

TEST_F(TransfersTest, UploadOverASerialLine)
{
    auto frame = makeLoadedFrame();
    link.overPty();
    upload(*frame);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PDIN", "PDFB"}), analyzer.commandLog());
    EXPECT_EQ(tableImage(), text(analyzer.image("DIN")));
    EXPECT_EQ(bytesOf(numberedRecords()), text(analyzer.image("DFB")));
}

TEST_F(TransfersTest, NoSerialPortMeansNoTransfer)
{
    auto frame = makeLoadedFrame();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", [](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        settings.radSerial->click();
        settings.serialPortSelector->clear();
        settings.serialPortSelector->addItem("<No Free Ports>");
        settings.btnConnect->click();
    });
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    frame->btnUpload->click();
    dialogs.verify();
    EXPECT_TRUE(analyzer.commandLog().empty());
}
