// Upload and download of the instruction table, the autosequences and the 500 test procedures
// through the real settings and progress dialogs and worker threads, against the simulated analyzer
// on loopback TCP and on a pseudo-terminal.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "INSTR/SequenceRows.h"
#include "INSTR/TautosequenceFile.h"
#include "INSTR/TransferImages.h"
#include "tests/support/PtyPorts.h"
#include "tests/support/ModalScript.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <map>
#include <unistd.h>

using namespace procplantest;

namespace {

// Text of the box raised when the download handler itself fails.
constexpr char InternalError[] = "An internal error occurred that prevented the download operation.\nPlease try to "
                                 "download again.\n\nIf this error persists, please contact the system vendor.";
// Text the frame puts in place of the text of a downloaded entry whose op code no definition file
// knows.
constexpr char Marker[] = "**!!**UNRECOGNIZED OP CODE**!!**        ";

std::string nextLoopback()
{
    // The counter is static, so every call in one process gives a new address. The third octet
    // comes from the process id and the fourth cycles from 1 to 250. Successive tests, and
    // processes whose ids differ modulo 250, thus bind different addresses on the same port. A pid
    // of 1003 and a first call give 127.10.3.2.
    static unsigned next = 0;
    return "127.10." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
}

// Procedure 3 as the user edits it: a title, port 3 at 19200 baud, five steps.
TTestProc procedureThree()
{
    // 27 is port 3 at baud index 3 (8 * 3 + 3), the index the editor shows as 19200 baud.
    return procedure("EARTH BOND", {1, 2, 1, 2, 1}, 27);
}

// The 264-byte wire form of procedureThree(), laid out by hand: title and NUL, 96 step words, the
// port word, 28 bytes 0xFF.
std::vector<std::uint8_t> procedureThreeBlock()
{
    // Bytes 0 to 40 hold the title and 41 its NUL. Bytes 42 to 233 hold the 96 step words low byte
    // first, 234 and 235 the port word, and 236 to 263 the 0xFF fill: 41 + 1 + 192 + 2 + 28 = 264.
    std::vector<std::uint8_t> block(264, 0);
    std::string title = "EARTH BOND";
    title.resize(41, ' ');
    std::memcpy(block.data(), title.data(), 41);
    const std::uint16_t steps[] = {1, 2, 1, 2, 1, 0};
    for (int i = 0; i < 96; ++i) {
        // The five steps and their 0 end mark take six words, and every later word is 0xFFFF, not
        // 0.
        const std::uint16_t word = i < 6 ? steps[i] : 0xFFFF;
        block[42 + 2 * i] = static_cast<std::uint8_t>(word & 0xFF);
        block[43 + 2 * i] = static_cast<std::uint8_t>(word >> 8);
    }
    block[234] = 27;
    block[235] = 0;
    std::fill(block.begin() + 236, block.end(), 0xFF);
    return block;
}

class TransfersTest : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        installDefinitions();
        writeFile("Data/catdes.dat", "A, Safety\r\n");
        writeCompleteDataFolder();
        // The complete folder comes first, then its empty table is replaced by the two-entry table
        // the frame loads and uploads.
        writeTable(tableWith({{0, 'A', 'P', "Visual"}, {1, 'B', 'M', "Volts"}}));
        // A fresh loopback address per test lets each server bind port 60601 without clashing with
        // an earlier one. A failed ASSERT here skips the test body.
        address = nextLoopback();
        server = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        ASSERT_TRUE(server->start()) << server->error();
    }

    void TearDown() override
    {
        analyzer.stop();
        server->stop();
        ProcplanTest::TearDown();
    }

    kvtest::ModalScript::Action ethernet(bool warning, bool connect = true) const
    {
        // The octets are split now and captured by value, since the action runs later, when the
        // settings dialog opens.
        const QStringList octets = QString::fromStdString(address).split('.');
        return [octets, warning, connect](QDialog &d) {
            auto &settings = static_cast<TcomSelectFrm &>(d);
            EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
            // warning says whether the warning panel must show: the uploads pass true and the
            // downloads false.
            EXPECT_EQ(warning, settings.pnlWarning->isVisible());
            // Without connect the dialog is cancelled, so no connection is made.
            if (!connect) {
                settings.btnCancel->click();
                return;
            }
            settings.radEthernet->click();
            settings.IP1->setText(octets[0]);
            settings.IP2->setText(octets[1]);
            settings.IP3->setText(octets[2]);
            settings.IP4->setText(octets[3]);
            settings.btnConnect->click();
        };
    }

    std::map<std::string, std::string> dataFiles() const
    {
        // A snapshot of both data files, compared before and after a download that must leave them
        // alone.
        return {{"mit.dat", readFile("Data/mit.dat")}, {"testProc.asq", readFile("Data/testProc.asq")}};
    }

    // The analyzer's tables: an entry of an op code no definition knows, procedure 3, and procedures
    // as the analyzer may hold them: a title without its NUL, steps outside the table, no end mark.
    void loadAnalyzerImages()
    {
        const InstructionImage instructions =
            buildInstructionImage(tableWith({{0, 'A', 'P', "Visual"}, {1, 'B', 'M', "Volts"}, {3, 'B', 'Z', "Odd"}}));
        analyzer.setImage("UIN", {instructions.begin(), instructions.end()});
        std::vector<std::uint8_t> procedures = analyzer.image("TSP");
        TEST_PROCEDURE unused;
        const TestProcedureImage unusedImage = buildTestProcedureImage(unused);
        // assign replaces whatever the analyzer held with the image of 500 unused procedures.
        // Records are then patched in place at multiples of 264 bytes.
        procedures.assign(unusedImage.begin(), unusedImage.end());
        const auto three = procedureThreeBlock();
        std::copy(three.begin(), three.end(), procedures.begin() + 2 * 264);
        // In record 5 all 41 title bytes and the NUL slot are 'Z', so the title has no NUL.
        std::memset(procedures.data() + 5 * 264, 'Z', 42);
        std::uint8_t *odd = procedures.data() + 6 * 264;
        // Record 6 gets four words outside the table, then 7 in every other slot, so it has no 0
        // end mark.
        const std::uint16_t words[] = {1045, 32769, 40000, 0xFFFF};
        for (int i = 0; i < 96; ++i) {
            const std::uint16_t word = i < 4 ? words[i] : 7;
            odd[42 + 2 * i] = static_cast<std::uint8_t>(word & 0xFF);
            odd[43 + 2 * i] = static_cast<std::uint8_t>(word >> 8);
        }
        std::uint8_t *endless = procedures.data() + 7 * 264;
        // All 96 step words of record 7 are 2, so it has no end mark either.
        for (int i = 0; i < 96; ++i) {
            endless[42 + 2 * i] = 2;
            endless[43 + 2 * i] = 0;
        }
        analyzer.setImage("TSP", procedures);
    }

    kvsim::Analyzer analyzer;
    std::unique_ptr<kvsim::TcpServer> server;
    std::string address;
};

} // namespace

TEST_F(TransfersTest, UploadSavesThenSendsAllThreePartsWithTheProceduresWireForms)
{
    auto frame = makeFrame();
    frame->testProcedures[2] = procedureThree();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(true));
    dialogs.expect("TfrmProgress");

    frame->BtnUpload->click();
    dialogs.verify();

    // The commands come in a fixed order: GKVI, then UIN, ASQ and TSP.
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ", "PTSP"}), analyzer.commandLog());
    const std::vector<std::uint8_t> sent = analyzer.image("TSP");
    // 500 records of 264 bytes make 132000.
    ASSERT_EQ(132000u, sent.size());
    EXPECT_EQ(procedureThreeBlock(), std::vector<std::uint8_t>(sent.begin() + 2 * 264, sent.begin() + 3 * 264));
    // Each record must match toRecord, and record 2 also matched the hand-built block, so toRecord
    // and the hand layout agree.
    for (std::size_t i = 0; i < 500; ++i) {
        std::array<std::uint8_t, 264> expected;
        frame->testProcedures[i].toRecord(expected);
        ASSERT_EQ(0, std::memcmp(expected.data(), sent.data() + 264 * i, 264)) << i;
    }
    // The frame saved before connecting, which clears dataNotSaved and puts procedure 3's title
    // into the file.
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "saved before the transfer";
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/testProc.asq")));
    EXPECT_EQ(0, std::strncmp(file.records[2].title1, "EARTH BOND", 10));
}

// A file of one record gives a table completed with unused procedures, so that the image has 500.
TEST_F(TransfersTest, UploadOfAShortFileSendsUnusedProceduresAfterIt)
{
    TEST_PROCEDURE one;
    // The file holds one record, procedure three, at index 0.
    one.resize(1);
    one[0] = procedureThree();
    writeProcedures(one);
    auto frame = makeFrame();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(true));
    dialogs.expect("TfrmProgress");
    frame->BtnUpload->click();

    const std::vector<std::uint8_t> sent = analyzer.image("TSP");
    ASSERT_EQ(132000u, sent.size());
    EXPECT_EQ(procedureThreeBlock(), std::vector<std::uint8_t>(sent.begin(), sent.begin() + 264));
    TTestProc unused;
    unused.setUnused();
    std::array<std::uint8_t, 264> unusedBlock;
    unused.toRecord(unusedBlock);
    // The last of the 500 records is an unused procedure in wire form.
    EXPECT_EQ(0, std::memcmp(unusedBlock.data(), sent.data() + 499 * 264, 264));
}

TEST_F(TransfersTest, UploadOverASerialPortToo)
{
    kvsim::PtyServer pty(analyzer);
    ASSERT_TRUE(pty.start()) << pty.error();
    kvtest::PtyPorts ports;
    // COM3 in the settings dialog is mapped to the pseudo-terminal the simulated analyzer serves.
    ports.map(3, pty.slavePath());
    auto frame = makeFrame();
    frame->testProcedures[2] = procedureThree();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", [](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        settings.radSerial->click();
        settings.serialPortSelector->setCurrentIndex(settings.serialPortSelector->findData("COM3"));
        settings.btnConnect->click();
    });
    dialogs.expect("TfrmProgress");
    frame->BtnUpload->click();
    dialogs.verify();
    pty.stop();
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ", "PTSP"}), analyzer.commandLog());
    const std::vector<std::uint8_t> sent = analyzer.image("TSP");
    EXPECT_EQ(procedureThreeBlock(), std::vector<std::uint8_t>(sent.begin() + 2 * 264, sent.begin() + 3 * 264));
}

TEST_F(TransfersTest, UploadCancelledInTheSettingsStillSavesAndSendsNothing)
{
    auto frame = makeFrame();
    // Both files are deleted first, so their return proves the save runs before the settings
    // dialog, even when it is cancelled.
    std::remove(path("Data/mit.dat").c_str());
    std::remove(path("Data/testProc.asq").c_str());
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(true, false));
    frame->BtnUpload->click();
    EXPECT_TRUE(exists("Data/mit.dat"));
    EXPECT_EQ(162130u, readFile("Data/testProc.asq").size());
    // An upload cancelled in the settings sends no command at all.
    EXPECT_TRUE(analyzer.commandLog().empty());
}

TEST_F(TransfersTest, ADownloadIsCheckedShownAndSavedWithoutReadingPastATable)
{
    loadAnalyzerImages();
    auto frame = makeFrame();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(false));
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    std::string tableWhenWarned;
    // One warning covers the whole table, though only entry 3 carries the unknown op code 'Z'.
    boxes.expect("ATTENTION!!\nDO NOT UPLOAD ANY DATA TO THE ANALYZER!!\n\nOne or more instructions contain "
                 "unrecognized op codes.\nThe most likely reason for this is that the data is being\ndownloaded to a "
                 "PC with an incomplete software configuration.\nPlease verify that the latest version of all "
                 "purchased\nplugins have been installed (your product's distributor publishes the latest plugin "
                 "versions on its download page).\n\nA less likely possiblity is that the master instruction "
                 "table\nwithin the analyzer has become corrupted.  If you have ensured\nthat the latest versions of "
                 "the purchased plugins have been\ninstalled on your PC, then please contact your nearest\nsales or "
                 "service representitive",
                 "UNRECOGNIZED OP CODE", kv::MB_ICONWARNING);
    const std::string tableBefore = readFile("Data/mit.dat");

    frame->BtnDownload->click();
    dialogs.verify();
    boxes.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ", "GTSP"}), analyzer.commandLog());
    EXPECT_EQ(std::string(Marker), std::string(frame->instrTable[3].text));
    EXPECT_EQ("EARTH BOND", frame->lstTP->item(2)->text().toStdString());
    // The title without a NUL shows as its 41 title bytes only.
    EXPECT_EQ(std::string(41, 'Z'), frame->lstTP->item(5)->text().toStdString());
    // The download saves at once, so nothing is left unsaved.
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    // Written at once, the unknown op code already marked.
    std::vector<TInstr> saved;
    ASSERT_EQ(0, readInstructionFile(saved, path("Data/mit.dat")));
    EXPECT_EQ(std::string(Marker), std::string(saved[3].text));
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/testProc.asq")));
    EXPECT_EQ(500, file.count);
    EXPECT_EQ(0, std::strncmp(file.records[2].title1, "EARTH BOND", 10));
    EXPECT_EQ(27, file.records[2].portBaud);
    // Steps outside the table are stored as received, and so are record 7's 96 steps without an
    // end mark.
    EXPECT_EQ((std::vector<std::uint16_t>{1045, 32769, 40000, 0xFFFF}),
              std::vector<std::uint16_t>(file.records[6].steps.begin(), file.records[6].steps.begin() + 4));
    EXPECT_EQ(std::vector<std::uint16_t>(96, 2), file.records[7].steps);

    // The downloaded procedures open in the editor.
    kvtest::ModalScript editor;
    editor.expect("TsequenceEditor", [](QDialog &d) { d.reject(); });
    // Row 6 holds the procedure whose steps lie outside the table. The script closes the editor it
    // opens.
    frame->lstTP->setCurrentRow(6);
    frame->lstTPDblClick();
}

TEST_F(TransfersTest, ADownloadThatFailsInTheProceduresChangesNoTableOrFile)
{
    loadAnalyzerImages();
    auto frame = makeFrame();
    const auto filesBefore = dataFiles();
    kvsim::Faults faults;
    faults.silentAfterBlocks = 200; // the instructions (174) and autosequences (27) pass
    analyzer.setFaults(faults);
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(false));
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    // The silent analyzer ends the download with this timeout box.
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    frame->BtnDownload->click();
    dialogs.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ", "GTSP"}), analyzer.commandLog());
    // Neither the files nor the frame's tables change: entry 0 keeps Visual, entry 3 stays empty
    // and procedure 2 stays unused.
    EXPECT_EQ(filesBefore, dataFiles());
    EXPECT_EQ("Visual", std::string(frame->instrTable[0].text));
    EXPECT_TRUE(frame->instrTable[3].isEmpty());
    EXPECT_EQ("<unused>", frame->lstTP->item(2)->text().toStdString());
}

// A failure of the handler itself writes nothing: the tables keep their unsaved edit and the files
// what they held.
TEST_F(TransfersTest, AnErrorInsideTheDownloadHandlerWritesNoFile)
{
    loadAnalyzerImages();
    // Without a host record the worker cannot be built: the handler fails after the settings.
    TProcplanFrame frame(nullptr, nullptr, nullptr);
    // An edit not yet saved, which must survive the failed download.
    frame.testProcedures[0] = procedureThree();
    const auto filesBefore = dataFiles();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", ethernet(false));
    kvtest::MessageBoxScript boxes;
    boxes.expect(InternalError, "Error", kv::MB_ICONSTOP);

    frame.BtnDownload->click();

    EXPECT_EQ(filesBefore, dataFiles());
    // The handler fails before any command reaches the analyzer.
    EXPECT_TRUE(analyzer.commandLog().empty());
    EXPECT_EQ("EARTH BOND", trimBlanks(frame.testProcedures[0].titleText()));
}
