// Saturix upload and download against the simulated analyzer on loopback TCP, byte for byte: the
// wire carries 88-byte records without their firmware indexes, and a download keeps each index.

#include "tests/Saturixplan/SaturixFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "tests/support/ModalScript.h"
#include "tools/kv480sim/Analyzer.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

using namespace saturixtest;

namespace {

constexpr char Question[] =
    "Downloading data will replace existing Saturix Tests and Autosequences.\nAre you sure you want to download?";

class TransfersTest : public SaturixTest, public kvtest::TesterTransfers {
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

TEST_F(TransfersTest, UploadSendsTheTableAndTheRecordsWithoutTheirIndexes)
{
    auto frame = makeLoadedFrame();
    upload(*frame);

    EXPECT_EQ((std::vector<std::string>{"GKVI", "POIN", "PPOX"}), analyzer.commandLog());
    EXPECT_EQ(tableImage(), text(analyzer.image("OIN")));
    EXPECT_EQ(wireBytesOf(numberedRecords()), text(analyzer.image("POX")));
    EXPECT_FALSE(holder.inUseNow());
}

// A table file longer than the table sends its 120 entries and nothing past them.
TEST_F(TransfersTest, AnUploadSendsTheTableAndNothingPastIt)
{
    auto frame = makeLoadedFrame();
    writeFile("Data/sin.dat", tableImage() + "user's notes");
    upload(*frame);

    EXPECT_EQ((std::vector<std::string>{"GKVI", "POIN", "PPOX"}), analyzer.commandLog());
    EXPECT_EQ(tableImage(), text(analyzer.image("OIN")));
}

TEST_F(TransfersTest, DownloadReplacesTheRecordsAndKeepsEveryIndex)
{
    std::vector<Tsatautoseq> sent(12);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i].setTitles("KV " + std::to_string(i + 1), "");
        sent[i].setStep(1, std::uint16_t(62 - i));
        sent[i].setTesterPort(6);
    }
    const std::string wire = wireBytesOf(sent);
    analyzer.setImage("POX", {wire.begin(), wire.end()});
    std::string table(5280, '\x5A');
    table[0] = 'Q';
    analyzer.setImage("OIN", {table.begin(), table.end()});

    auto frame = makeLoadedFrame();
    kvtest::MessageBoxScript boxes;
    boxes.expect(Question, "Download Saturix Data?", kv::MB_ICONWARNING, kv::IDYES);
    kvtest::ModalScript dialogs;
    expectTransfer(dialogs);
    frame->btnDownload->click();
    dialogs.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GOIN", "GPOX"}), analyzer.commandLog());
    EXPECT_EQ(table, readFile("Data/sin.dat"));
    const std::vector<Tsatautoseq> before = numberedRecords();
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(wire.substr(i * 88, 88), bytesOf(frame->records[i]).substr(0, 88)) << i;
        EXPECT_EQ(bytesOf({before[i]}).substr(88), bytesOf(frame->records[i]).substr(88)) << "index of " << i;
    }
    EXPECT_EQ("1. KV 1", frame->lstAutoSeq->item(0)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(TransfersTest, FailuresChangeNothing)
{
    struct Case {
        const char *what;
        bool upload;
        kvsim::Faults faults;
        bool cancelAtAutosequences;
        std::vector<std::pair<std::string, std::string>> boxes;
        std::vector<std::string> commands;
    };
    kvsim::Faults silent;
    silent.silent = true;
    kvsim::Faults refused;
    refused.replies[0] = "XX";
    kvsim::Faults slow;
    slow.answerDelayMs = 60;
    const Case cases[] = {
        {"no answer to the handshake", false, silent, false, {{"Timeout Error.\nOperation Canceled.", "Error"}},
         {"GKVI"}},
        {"a refused go-ahead", true, refused, false,
         {{"Could not establish communications with analyzer.\nOperation Canceled.", "Error"}}, {"GKVI", "POIN"}},
        {"Cancel during the autosequences", false, slow, true, {{"Operation Cancelled.", "Error"}},
         {"GKVI", "GOIN", "GPOX"}},
        {"no table to send", true, {}, false,
         {{"Could not open proprietary instruction data file for reading.", "Error Opening File"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t logStart = analyzer.commandLog().size();
        auto frame = makeLoadedFrame();
        if (c.commands.empty())
            writeFile("Data/sin.dat", "short");
        const std::string recordsBefore = recordBytes(*frame);
        const std::string tableBefore = readFile("Data/sin.dat");
        analyzer.setFaults(c.faults);
        kvtest::MessageBoxScript boxes;
        if (!c.upload)
            boxes.expect(Question, "Download Saturix Data?", kv::MB_ICONWARNING, kv::IDYES);
        for (const auto &[message, caption] : c.boxes)
            boxes.expect(message, caption, kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        if (c.commands.empty()) {
            const QStringList octets = QString::fromStdString(simulator.address()).split('.');
            dialogs.expect("TcomSelectFrm", [octets](QDialog &d) {
                auto &settings = static_cast<TcomSelectFrm &>(d);
                settings.radUSB->click();
                settings.btnConnect->click();
            });
        } else {
            // Cancelled once the analyzer has the command, not as soon as the label shows it: the
            // command goes out after the label, and a Cancel between the two would never send it.
            expectTransfer(dialogs, [&c, this](TfrmProgress &dialog) {
                if (!c.cancelAtAutosequences || dialog.lblOperation->text() != "Dowloading Saturix Autosequences")
                    return;
                const std::vector<std::string> log = analyzer.commandLog();
                if (!log.empty() && log.back() == "GPOX")
                    dialog.btnCancel->click();
            });
        }
        (c.upload ? frame->btnUpload : frame->btnDownload)->click();
        dialogs.verify();
        boxes.verify();
        analyzer.setFaults({});
        const std::vector<std::string> log = analyzer.commandLog();
        EXPECT_EQ(c.commands, std::vector<std::string>(log.begin() + std::ptrdiff_t(logStart), log.end()));
        EXPECT_EQ(recordsBefore, recordBytes(*frame));
        EXPECT_EQ(tableBefore, readFile("Data/sin.dat"));
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        EXPECT_TRUE(holder.inUseNow());
    }
}
