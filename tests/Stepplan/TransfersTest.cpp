// Upload and download through the real settings and progress dialogs and the real worker threads,
// against the simulated analyzer on loopback TCP.

#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"
#include "INSTR/TransferImages.h"
#include "Plugins/Stepplan/TsequenceEditor.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <new>
#include <unistd.h>

using namespace stepplantest;

namespace {

constexpr char UnrecognizedCaption[] = "UNRECOGNIZED OP CODE";
constexpr char Marker[] = "**!!**UNRECOGNIZED OP CODE**!!**        ";

// A loopback address of this process's own, so every analyzer keeps port 60601.
std::string nextLoopback()
{
    static unsigned next = 0;
    return "127.9." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
}

class TransfersTest : public StepplanTest {
protected:
    void SetUp() override
    {
        StepplanTest::SetUp();
        installDefinitions();
        writeFile("Data/catdes.dat", "A, Safety\r\n");
        writeCompleteDataFolder();
        address = nextLoopback();
        server = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        ASSERT_TRUE(server->start()) << server->error();
    }

    void TearDown() override
    {
        analyzer.stop();
        server->stop();
        StepplanTest::TearDown();
    }

    // The settings dialog aimed at the simulator over Ethernet.
    void expectSettings(kvtest::ModalScript &dialogs, bool warning, bool connect = true)
    {
        dialogs.expect("TcomSelectFrm", settingsAction(warning, connect));
    }

    kvtest::ModalScript::Action settingsAction(bool warning, bool connect = true) const
    {
        const QStringList octets = QString::fromStdString(address).split('.');
        return [octets, warning, connect](QDialog &d) {
            auto &settings = static_cast<TcomSelectFrm &>(d);
            EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
            EXPECT_EQ(warning, settings.pnlWarning->isVisible());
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
        std::map<std::string, std::string> files;
        for (const char *name : {"mit.dat", "inspection.asq", "usertester1.asq", "usertester2.asq", "usertester3.asq",
                                 "usertester4.asq", "usertester5.asq"})
            files[name] = readFile(std::string("Data/") + name);
        return files;
    }

    // An analyzer holding one entry of an op code without a definition, a sequence that calls an
    // instruction of the analyzer's own table, and one without an end mark.
    void loadAnalyzerImages()
    {
        std::vector<TInstr> table = tableWith({{0, 'A', 'P', "Visual"}, {1, 'A', 'M', "Volts"}, {3, 'B', 'Z', "Odd"}});
        const InstructionImage instructions = buildInstructionImage(table);
        analyzer.setImage("UIN", {instructions.begin(), instructions.end()});

        INSP_AUTO inspection;
        for (Tautosequence &sequence : inspection)
            sequence.setUnused();
        std::memcpy(inspection[0].title1, "CALLS KV480       ", 18);
        inspection[0].steps[0] = 32769;
        inspection[0].steps[1] = 1;
        inspection[0].steps[2] = 0;
        std::memcpy(inspection[1].title1, "NO END MARK       ", 18);
        for (std::uint16_t &step : inspection[1].steps)
            step = 2;
        USER_AUTO testers;
        for (std::size_t t = 0; t < testers.size(); ++t)
            testers[t].name = "BENCH " + std::to_string(t + 1);
        const AutosequenceImage sequences = buildAutosequenceImage(inspection, testers);
        analyzer.setImage("ASQ", {sequences.begin(), sequences.end()});
    }

    kvsim::Analyzer analyzer;
    std::unique_ptr<kvsim::TcpServer> server;
    std::string address;
};

} // namespace

TEST_F(TransfersTest, UploadSavesThenSendsTheTableAndTheSequencesAsTheFilesHoldThem)
{
    auto frame = makeFrame();
    frame->instrTable[7].set('A', 'K', "Press OK");
    std::memcpy(frame->inspectionSequences[4].title1, "UPLOADED          ", 18);
    frame->userTesters[2].name = "BENCH";
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, true);
    dialogs.expect("TfrmProgress");

    frame->BtnUpload->click();
    dialogs.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ"}), analyzer.commandLog());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    // The images match what a fresh load of the saved files gives.
    auto reloaded = makeFrame();
    EXPECT_EQ("Press OK", std::string(reloaded->instrTable[7].text));
    const InstructionImage instructions = buildInstructionImage(reloaded->instrTable);
    EXPECT_EQ(std::vector<uint8_t>(instructions.begin(), instructions.end()), analyzer.image("UIN"));
    const AutosequenceImage sequences = buildAutosequenceImage(reloaded->inspectionSequences, reloaded->userTesters);
    EXPECT_EQ(std::vector<uint8_t>(sequences.begin(), sequences.end()), analyzer.image("ASQ"));
}

TEST_F(TransfersTest, UploadCancelledInTheSettingsStillSavesAndSendsNothing)
{
    auto frame = makeFrame();
    for (const auto &[name, bytes] : dataFiles())
        std::remove(path("Data/" + name).c_str());
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, true, false);

    frame->BtnUpload->click();

    for (const auto &[name, bytes] : dataFiles())
        EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(analyzer.commandLog().empty());
}

TEST_F(TransfersTest, ADownloadIsCheckedShownAndSaved)
{
    loadAnalyzerImages();
    auto frame = makeFrame();
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, false);
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    boxes.expect(UnrecognizedOpCodeWarning, UnrecognizedCaption, kv::MB_ICONWARNING);

    frame->BtnDownload->click();
    dialogs.verify();
    boxes.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), analyzer.commandLog());
    // The unknown op code takes the definition with the lowest sort number, P (1).
    const TInstr &odd = frame->instrTable[3];
    EXPECT_EQ('P', odd.opCode);
    EXPECT_EQ(' ', odd.category);
    EXPECT_EQ(std::string(Marker), std::string(odd.text));
    EXPECT_EQ("Visual", std::string(frame->instrTable[0].text));
    EXPECT_EQ("CALLS KV480 - ", frame->lstIP->item(0)->text().toStdString());
    EXPECT_EQ("NO END MARK - ", frame->lstIP->item(1)->text().toStdString());
    EXPECT_EQ("BENCH 3", frame->userTesters[2].name);
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    // Saved at once: a fresh load gives the same model.
    auto reloaded = makeFrame();
    EXPECT_EQ(std::string(Marker), std::string(reloaded->instrTable[3].text));
    EXPECT_EQ(32769, reloaded->inspectionSequences[0].steps[0]);
    EXPECT_EQ(2, reloaded->inspectionSequences[1].steps[23]);
    EXPECT_EQ("BENCH 5", reloaded->userTesters[4].name);

    // The downloaded sequences open in the editor and print from the downloaded model: one that calls
    // the analyzer's own instruction, and one of 24 steps without an end mark.
    struct Shown {
        int rows = 0;
        std::vector<std::string> firstRow;
        std::vector<std::string> printed;
    };
    const auto openAndPrint = [&](int procedure) {
        Shown shown;
        kvtest::ModalScript editor;
        editor.expect("TsequenceEditor", [&shown](QDialog &d) {
            auto &sequenceEditor = static_cast<TsequenceEditor &>(d);
            shown.rows = sequenceEditor.asList->rowCount();
            for (int column = 0; column < 4; ++column)
                shown.firstRow.push_back(sequenceEditor.asList->item(0, column)->text().toStdString());
            auto installed = kvtest::RecordingPrinter::install();
            sequenceEditor.btnPrint->click();
            shown.printed = installed->printer().allTexts();
            d.reject();
        });
        frame->lstIP->setCurrentRow(procedure);
        frame->lstIPDblClick();
        return shown;
    };
    const auto printed = [](const Shown &shown, const std::string &text) {
        return std::count(shown.printed.begin(), shown.printed.end(), text);
    };

    const Shown calling = openAndPrint(0);
    EXPECT_EQ(2, calling.rows);
    EXPECT_EQ((std::vector<std::string>{"1", "", "KV480", "Analyzer instruction 1"}), calling.firstRow);
    EXPECT_EQ(1, printed(calling, "AutoSequence CALLS KV480 - "));
    EXPECT_EQ(1, printed(calling, "Analyzer instruction 1"));
    EXPECT_EQ(1, printed(calling, "Visual"));

    const Shown endless = openAndPrint(1);
    EXPECT_EQ(24, endless.rows) << "a list without an end mark shows all its 24 steps and no more";
    EXPECT_EQ("Volts", endless.firstRow[3]);
    EXPECT_EQ(24, printed(endless, "Volts"));
    EXPECT_EQ(1, printed(endless, "    24. "));
    EXPECT_EQ(0, printed(endless, "    25. "));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(TransfersTest, ADownloadThatFailsHalfwayChangesNothing)
{
    loadAnalyzerImages();
    auto frame = makeFrame();
    const auto filesBefore = dataFiles();
    const std::vector<std::string> listBefore = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < frame->lstIP->count(); ++i)
            texts.push_back(frame->lstIP->item(i)->text().toStdString());
        return texts;
    }();
    kvsim::Faults faults;
    faults.silentAfterBlocks = 100; // inside the instruction table
    analyzer.setFaults(faults);
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, false);
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);

    frame->BtnDownload->click();
    dialogs.verify();

    EXPECT_EQ(filesBefore, dataFiles());
    EXPECT_TRUE(frame->instrTable[0].isEmpty());
    EXPECT_EQ(listBefore[0], frame->lstIP->item(0)->text().toStdString());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

// A download saves nothing first, and one that is cancelled, in either dialog, leaves an edited model
// as it was: still shown, still unsaved, the files untouched.
TEST_F(TransfersTest, ACancelledDownloadKeepsTheEditedModelUnsaved)
{
    loadAnalyzerImages();
    kvsim::Faults slow;
    slow.answerDelayMs = 40;
    analyzer.setFaults(slow);
    auto frame = makeFrame();
    const auto filesBefore = dataFiles();
    std::memcpy(frame->inspectionSequences[0].title1, "EDITED HERE       ", 18);
    frame->updateUnsavedFlag();
    frame->refreshDisplay(0);
    ASSERT_EQ(1, hostInfo.dataNotSaved);

    {
        SCOPED_TRACE("cancelled in the settings dialog");
        kvtest::ModalScript dialogs;
        expectSettings(dialogs, false, false);
        frame->BtnDownload->click();
        dialogs.verify();
        EXPECT_TRUE(analyzer.commandLog().empty());
    }
    {
        SCOPED_TRACE("cancelled in the progress dialog");
        kvtest::ModalScript dialogs;
        expectSettings(dialogs, false);
        dialogs.expect("TfrmProgress", [](QDialog &d) {
            auto &progress = static_cast<TfrmProgress &>(d);
            auto *poll = new QTimer(&progress);
            QObject::connect(poll, &QTimer::timeout, &progress, [&progress, poll] {
                if (progress.lblOperation->text() == "Getting Instructions") {
                    poll->stop();
                    progress.btnCancel->click();
                }
            });
            poll->start(5);
        });
        kvtest::MessageBoxScript boxes;
        boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
        frame->BtnDownload->click();
        dialogs.verify();
        boxes.verify();
        EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN"}), analyzer.commandLog());
    }

    EXPECT_EQ(filesBefore, dataFiles());
    EXPECT_EQ("EDITED HERE - ", frame->lstIP->item(0)->text().toStdString());
    EXPECT_TRUE(frame->instrTable[0].isEmpty()) << "nothing of the analyzer's table arrived in the model";
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(TransfersTest, AnErrorInsideTheDownloadHandlerLeavesFilesAndModelAlone)
{
    loadAnalyzerImages();
    // Without a host record the worker cannot be built: the handler fails after the settings.
    TAutoSeqEditFrame frame(nullptr, nullptr, nullptr);
    const auto filesBefore = dataFiles();
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, false);
    kvtest::MessageBoxScript boxes;
    boxes.expect("An internal error occurred that prevented the download operation.\nPlease try to download "
                 "again.\n\nIf this error persists, please contact the system vendor.",
                 "Error", kv::MB_ICONSTOP);

    frame.BtnDownload->click();

    EXPECT_EQ(filesBefore, dataFiles());
    EXPECT_TRUE(analyzer.commandLog().empty());
}

// A download lands in copies of the model. When the handler fails after the transfer has filled
// them, unsaved edits stay in the model, the files keep what they held, and the flag stays up.
TEST_F(TransfersTest, AnErrorAfterACompletedTransferKeepsTheEditedModelAndTheFiles)
{
    loadAnalyzerImages();
    auto frame = makeFrame();
    const auto filesBefore = dataFiles();
    std::memcpy(frame->inspectionSequences[0].title1, "EDITED HERE       ", 18);
    frame->instrTable[9].set('A', 'K', "Typed, not saved");
    frame->updateUnsavedFlag();
    frame->refreshDisplay(0);
    ASSERT_EQ(1, hostInfo.dataNotSaved);

    // The transfer runs to its end and its data are applied; then the handler meets an error.
    const kvtest::ModalScript::Action chooseSimulator = settingsAction(false);
    bool transferred = false;
    const kv::ModalHandler previous = kv::setModalHandler([&](QDialog &d) -> int {
        if (std::string(d.metaObject()->className()) == "TcomSelectFrm") {
            QTimer::singleShot(0, &d, [&d, &chooseSimulator] { chooseSimulator(d); });
            return kv::execModal(d);
        }
        const int result = kv::execModal(d);
        transferred = result == kv::mrOk && static_cast<TfrmProgress &>(d).applyCompletedTransfer();
        throw std::bad_alloc();
    });
    kvtest::MessageBoxScript boxes;
    boxes.expect("An internal error occurred that prevented the download operation.\nPlease try to download "
                 "again.\n\nIf this error persists, please contact the system vendor.",
                 "Error", kv::MB_ICONSTOP);
    frame->BtnDownload->click();
    kv::setModalHandler(previous);
    boxes.verify();

    ASSERT_TRUE(transferred) << "the analyzer's data had arrived";
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), analyzer.commandLog());
    EXPECT_EQ(filesBefore, dataFiles());
    EXPECT_EQ("EDITED HERE - ", frame->lstIP->item(0)->text().toStdString());
    EXPECT_EQ("EDITED HERE       ", frame->inspectionSequences[0].title1Text());
    EXPECT_EQ("Typed, not saved", std::string(frame->instrTable[9].text));
    EXPECT_TRUE(frame->instrTable[0].isEmpty()) << "nothing of the analyzer's table reached the model";
    EXPECT_EQ("USER TESTER 1", frame->userTesters[0].name);
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(TransfersTest, AnErrorInsideTheUploadHandlerIsReportedAfterTheSave)
{
    TAutoSeqEditFrame frame(nullptr, nullptr, nullptr);
    for (const auto &[name, bytes] : dataFiles())
        std::remove(path("Data/" + name).c_str());
    kvtest::ModalScript dialogs;
    expectSettings(dialogs, true);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Invalid Arguments For TuploadThread", "KV480pc", 0);

    frame.BtnUpload->click();

    EXPECT_TRUE(exists("Data/mit.dat")) << "saved before the settings dialog";
    EXPECT_TRUE(analyzer.commandLog().empty());
}
