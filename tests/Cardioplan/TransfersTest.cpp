// Upload and download of the six sequences through the frame against the simulated analyzer, on
// loopback TCP and on a pseudo-terminal, byte for byte.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "INSTR/Progress.h"
#include "Platform/SerialPort.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/SimulatedLink.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/UnansweringListener.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cardioplantest;

namespace {

constexpr int ComPort = 79;

// Each test gets its own simulated link. sim and setSim move the ECG image as a string, so it
// compares byte for byte with table().
class TransfersTest : public FrameTest {
protected:
    std::string sim(const std::string &image) const
    {
        const std::vector<uint8_t> bytes = analyzer.image(image);
        return std::string(bytes.begin(), bytes.end());
    }
    void setSim(const std::string &bytes)
    {
        analyzer.setImage("ECG", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    kvtest::SimulatedLink link{ComPort};
    // Initialised after link, because members are built in the order they are declared.
    kvsim::Analyzer &analyzer = link.analyzer;
};

TEST_F(TransfersTest, AFreshAnalyzerHoldsSixDefaultSequences)
{
    // The reset record: "(unused)" blank-padded to 18 characters and a NUL, 18 blanks and a NUL, the
    // end of the list in slot 0 and 0xFF in the 24 slots behind it.
    const std::string reset = std::string("(unused)          \0", 19) + std::string(18, ' ') + std::string(3, '\0')
                              + std::string(48, '\xFF');
    // 19 + 18 + 3 + 48 = 88: the second title's NUL and two zero bytes for the code in slot 0,
    // then 24 codes of 0xFFFF.
    ASSERT_EQ(88u, reset.size());
    _ECG_AUTO record;
    setEcgAutoDefault(&record);
    // Compares the raw bytes of the struct, so _ECG_AUTO must be exactly these 88 bytes.
    EXPECT_EQ(reset, std::string(reinterpret_cast<const char *>(&record), sizeof record));

    // Copies the image of a separately built fresh analyzer into this one.
    analyzer.setImage("ECG", kvsim::Analyzer(kvsim::Memory::Fresh).image("ECG"));
    std::string six;
    for (int i = 0; i < 6; ++i)
        six += reset;
    EXPECT_EQ(six, sim("ECG"));
}

TEST_F(TransfersTest, UploadSendsTheTableAndDownloadReplacesIt)
{
    installFile(sampleRecords());
    build();
    add(33);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", link.ethernet());
        dialogs.expect("TfrmProgress");
        frame->btnUpload->click();
    }
    // An upload issues GKVI and then PECG, and nothing else.
    EXPECT_EQ(analyzer.commandLog(), (std::vector<std::string>{"GKVI", "PECG"}));
    EXPECT_EQ(sim("ECG"), table()) << "two blocks, record n at 88 x (n - 1)";
    // The first 4 bytes of the file are a version word; the 528 table bytes follow.
    EXPECT_EQ(readFile("Data/ecgas.dat").substr(4), table()) << "a completed upload saves";
    EXPECT_EQ(hostInfo.dataNotSaved, 0);

    // The analyzer's bytes come back as they are, titles and codes unchecked.
    std::string changed = sim("ECG");
    // Record 4 starts at 3 x 88 = 264. Its first title is overwritten, and bytes 38 and 39, its
    // first step code, are set to 121, which is not a waveform.
    std::memcpy(changed.data() + 3 * 88, "FROM THE ANALYZER ", 18);
    changed[3 * 88 + 38] = 121;
    changed[3 * 88 + 39] = 0;
    setSim(changed);
    // Sequence 4 is selected first, so the test can show that the download goes back to sequence
    // 1.
    frame->sequenceSelector->setCurrentIndex(3);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", link.ethernet());
        dialogs.expect("TfrmProgress");
        frame->btnDownload->click();
    }
    EXPECT_EQ(table(), changed);
    EXPECT_EQ(item(3), "04 - FROM THE ANALYZER - ");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 0);
    EXPECT_EQ(steps().size(), 3u);
    EXPECT_EQ(readFile("Data/ecgas.dat").substr(4), changed);
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    frame->sequenceSelector->setCurrentIndex(3);
    EXPECT_TRUE(steps().empty()) << "code 121 ends the list";
}

TEST_F(TransfersTest, ATimeOutOnTheSecondBlockLeavesTableAndFile)
{
    installFile(sampleRecords());
    build();
    const std::string before = table();
    const std::string file = readFile("Data/ecgas.dat");
    kvsim::Faults faults;
    // The analyzer answers the first block and then stays silent, so the download times out.
    faults.silentAfterBlocks = 1;
    analyzer.setFaults(faults);
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", link.ethernet());
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    frame->btnDownload->click();
    boxes.verify();
    // The time-out box is task-modal, and the progress dialog ends with mrCancel.
    EXPECT_NE(boxes.shown().at(0).flags & kv::MB_TASKMODAL, 0u);
    EXPECT_EQ(dialogs.results().at(1), kv::mrCancel);
    // The table, the file and the shown title all stay as they were before the download.
    EXPECT_EQ(table(), before);
    EXPECT_EQ(readFile("Data/ecgas.dat"), file);
    EXPECT_EQ(item(0), "01 - DEFIB CHECK - ");
}

TEST_F(TransfersTest, CancelWhileTheLinkOpensShowsNoBox)
{
    installFile(sampleRecords());
    build();
    // Listens without answering, on a per-process loopback address, so parallel test binaries do
    // not collide.
    kvsim::UnansweringListener nobody("127.12." + std::to_string(unsigned(::getpid()) % 250) + ".3");
    ASSERT_TRUE(nobody.start()) << nobody.error();
    const std::string before = table();
    kvtest::MessageBoxScript boxes; // none expected
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", link.ethernet(nobody.address()));
    dialogs.expect("TfrmProgress", [](QDialog &d) {
        auto &progress = dynamic_cast<TfrmProgress &>(d);
        // Presses Cancel 300 ms after the progress dialog opens, while the link is still
        // connecting.
        QTimer::singleShot(300, &progress, [&progress] { progress.btnCancel->click(); });
    });
    frame->btnDownload->click();
    dialogs.verify();
    // No box is expected, and the dialog still ends with mrCancel.
    EXPECT_EQ(dialogs.results().at(1), kv::mrCancel);
    EXPECT_EQ(table(), before);
}

TEST_F(TransfersTest, UploadOverAPseudoTerminal)
{
    link.overPty();
    installFile(sampleRecords());
    build();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", link.serial());
    dialogs.expect("TfrmProgress");
    frame->btnUpload->click();
    EXPECT_EQ(sim("ECG"), table());
    // The chosen link method is stored in the settings file.
    EXPECT_NE(readFile("KV480pc.ini").find("DEFAULTCOMMMETHOD=3"), std::string::npos) << "link choice 3 kept";
}

TEST_F(TransfersTest, ASerialChoiceWithoutAPortStopsBeforeTheLink)
{
    installFile(sampleRecords());
    build();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", [](QDialog &d) {
        kvtest::child<QRadioButton>(d, "radSerial")->click();
        auto *ports = kvtest::child<QComboBox>(d, "serialPortSelector");
        // Leaves only the "<No Free Ports>" entry, so no port can be opened.
        ports->clear();
        ports->addItem("<No Free Ports>");
        kvtest::child<QPushButton>(d, "btnConnect")->click();
    });
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    frame->btnUpload->click();
    boxes.verify();
    // No command reaches the analyzer.
    EXPECT_TRUE(analyzer.commandLog().empty());
}

TEST_F(TransfersTest, ACancelledSettingsDialogEndsTheHandler)
{
    installFile(sampleRecords());
    build();
    add(2);
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm",
                   [](QDialog &d) { kvtest::child<QPushButton>(d, "btnCancel")->click(); });
    frame->btnDownload->click();
    EXPECT_TRUE(analyzer.commandLog().empty());
    // The flag set by add(2) stays, and the file is not rewritten.
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    EXPECT_EQ(readFile("Data/ecgas.dat"), ecgFile(sampleRecords()));
}

TEST_F(TransfersTest, AnUploadFromAnUnreadableFileDoesNotWriteIt)
{
    // One byte short of the 532-byte file, so the first load fails with a box.
    const std::string bad = ecgFile(sampleRecords()).substr(0, 531);
    writeFile("Data/ecgas.dat", bad);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
        build();
    }
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", link.ethernet());
    dialogs.expect("TfrmProgress");
    frame->btnUpload->click();
    // An upload still sends the table but leaves the unreadable file as it is.
    EXPECT_EQ(analyzer.commandLog(), (std::vector<std::string>{"GKVI", "PECG"}));
    EXPECT_EQ(readFile("Data/ecgas.dat"), bad);

    // A completed download does replace it.
    dialogs.expect("TcomSelectFrm", link.ethernet());
    dialogs.expect("TfrmProgress");
    frame->btnDownload->click();
    // The download writes a complete 532-byte file.
    EXPECT_EQ(readFile("Data/ecgas.dat").size(), 532u);
}

} // namespace
