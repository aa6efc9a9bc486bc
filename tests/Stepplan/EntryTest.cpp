// The built module Plugins/Stepplan.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Stepplan/StepplanFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InstrTable.h"

#include <QDir>
#include <QPointer>
#include <cstring>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <unistd.h>

using namespace stepplantest;

namespace {

constexpr char ButtonCaption[] = "Autosequence\nEditor";

} // namespace

TEST_F(StepplanTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    kvtest::PluginModule module("Stepplan");
    ASSERT_EQ("", module.error());
    kvtest::expectPluginEntries(module, "AutoSequence Instruction Editor", "Autosequence\nEditor", hostInfo, hostPaths);

    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes);
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(18, kvtest::child<QListWidget>(*frame, "lstIP")->count());
        EXPECT_EQ(5, kvtest::child<QTreeWidget>(*frame, "LstUTS")->topLevelItemCount());
    }
    EXPECT_EQ(0, module.pshutdown());
    EXPECT_EQ(0, module.pshutdown());
}

class HostedTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installPlugin("Stepplan");
    }

    // Every data file the plug-in reads, with inspection procedure 3 in use.
    void writeDataFolder() const
    {
        installShippedData({"*.in"});
        ASSERT_EQ(0, writeInstructionFile(std::vector<TInstr>(MasterTableSize), path("Data/mit.dat")));
        INSP_AUTO inspection;
        for (Tautosequence &sequence : inspection)
            sequence.setUnused();
        std::memcpy(inspection[2].title1, "MAINS             ", 18);
        std::memcpy(inspection[2].title2, "LEAKAGE           ", 18);
        TautosequenceFile file;
        buildInspectionFile(inspection, file);
        ASSERT_EQ(0, file.write(path("Data/inspection.asq")));
        std::vector<TautosequenceFile> testers;
        buildUserTesterFiles(USER_AUTO(), testers);
        for (std::size_t n = 1; n <= testers.size(); ++n)
            ASSERT_EQ(0, testers[n - 1].write(path("Data/usertester" + std::to_string(n) + ".asq")));
        TautosequenceFile procedures;
        buildTestProcFile(TEST_PROCEDURE(), procedures);
        ASSERT_EQ(0, procedures.write(path("Data/testProc.asq")));
    }
};

TEST_F(HostedTest, TheHostLoadsThePlugInShowsItsFrameAndAsksBeforeDroppingEdits)
{
    writeDataFolder();
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("AutoSeqEditFrame", frame->objectName());
    EXPECT_EQ("MAINS - LEAKAGE", kvtest::child<QListWidget>(*frame, "lstIP")->item(2)->text().toStdString());

    // An edit raises the host's flag; the host then asks, and No keeps the program open.
    kvtest::child<QListWidget>(*frame, "lstIP")->setCurrentRow(2);
    {
        kvtest::MessageBoxScript question;
        question.expect("Are you sure you want to clear this Autosequence?\nThis operation cannot be undone.",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        question.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        kvtest::child<QPushButton>(*frame, "BtnIPClear")->click();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());
    ASSERT_NE(nullptr, frame);

    // Returning home saves: the flag drops and the home frame is in front.
    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    TautosequenceFile inspection;
    ASSERT_EQ(0, inspection.read(path("Data/inspection.asq")));
    EXPECT_EQ(0, std::memcmp(inspection.records[2].title1, "(UNUSED)", 8));

    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
    EXPECT_EQ(nullptr, frame) << "the host deleted the frame when it unloaded the plug-in";
}

TEST_F(HostedTest, UploadAndDownloadFromTheHostedFrame)
{
    writeDataFolder();
    kvsim::Analyzer analyzer;
    const std::string address = "127.8." + std::to_string(unsigned(::getpid()) % 250) + ".1";
    kvsim::TcpServer server(analyzer, address, 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const QStringList octets = QString::fromStdString(address).split('.');
    const auto aim = [octets](QDialog &d) {
        kvtest::child<QRadioButton>(d, "radEthernet")->click();
        for (int i = 0; i < 4; ++i)
            kvtest::child<QLineEdit>(d, ("IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
        kvtest::child<QPushButton>(d, "btnConnect")->click();
    };

    startHost();
    Tkv480Frame *frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", aim);
        dialogs.expect("TfrmProgress");
        kvtest::child<QPushButton>(*frame, "BtnUpload")->click();
    }
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ"}), analyzer.commandLog());
    const std::vector<uint8_t> uploaded = analyzer.image("ASQ");
    EXPECT_EQ(0, std::memcmp(uploaded.data() + 2 * 88, "MAINS", 5)) << "inspection procedure 3 reached the analyzer";

    // The analyzer's procedure 3 gets a new title; a download brings it into the list and the file.
    std::vector<uint8_t> changed = uploaded;
    std::memcpy(changed.data() + 2 * 88, "EARTH BOND   ", 13);
    analyzer.setImage("ASQ", changed);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", aim);
        dialogs.expect("TfrmProgress");
        kvtest::child<QPushButton>(*frame, "BtnDownload")->click();
    }
    EXPECT_EQ("EARTH BOND - LEAKAGE", kvtest::child<QListWidget>(*frame, "lstIP")->item(2)->text().toStdString());
    TautosequenceFile inspection;
    ASSERT_EQ(0, inspection.read(path("Data/inspection.asq")));
    EXPECT_EQ(0, std::memcmp(inspection.records[2].title1, "EARTH BOND", 10));

    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    window->close();
    analyzer.stop();
    server.stop();
}
