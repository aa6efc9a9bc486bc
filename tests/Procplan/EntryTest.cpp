// The built module Plugins/Procplan.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Procplan/ProcplanFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace procplantest;

namespace {

constexpr char ButtonCaption[] = "Test Procedure\nEditor";
constexpr char ClearQuestion[] = "Are you sure you want to clear this Test Procedure?\nThis operation cannot be undone.";

} // namespace

TEST_F(ProcplanTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    kvtest::PluginModule module("Procplan");
    ASSERT_EQ("", module.error());
    kvtest::expectPluginEntries(module, "Test Procedure Editor", ButtonCaption, hostInfo, hostPaths);
    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes);
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(500, kvtest::child<QListWidget>(*frame, "lstTP")->count());
    }
    EXPECT_EQ(0, module.pshutdown());
}

class HostedTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installPlugin("Procplan");
        installShippedData({"*.in"});
    }
};

TEST_F(HostedTest, TheHostLoadsThePlugInShowsItsFrameAndAsksBeforeDroppingAClear)
{
    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes); // the frame is built at start-up
        expectEmptyFolderBoxes(boxes); // and loads again when its button shows it
        startHost();
        QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("ProcplanFrame", frame->objectName());
    }
    QPointer<Tkv480Frame> frame = window->findChild<Tkv480Frame *>("ProcplanFrame");
    ASSERT_NE(nullptr, frame);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        boxes.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                     "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        // A procedure in use, so that the clear changes something.
        auto *procplan = static_cast<TProcplanFrame *>(frame.data());
        procplan->testProcedures[0] = procedure("MAINS", {1});
        procplan->BtnBackupClick();
        procplan->lstTP->setCurrentRow(0);
        kvtest::child<QPushButton>(*frame, "BtnTPClear")->click();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());

    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    EXPECT_EQ(162130u, readFile("Data/testProc.asq").size());

    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
    EXPECT_EQ(nullptr, frame) << "the host deleted the frame when it unloaded the plug-in";
}
