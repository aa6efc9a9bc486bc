// The built module Plugins/Limitplan.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>

using namespace limitplantest;

namespace {

constexpr char ButtonCaption[] = "Safety Limits Editor";

} // namespace

TEST_F(LimitplanTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    kvtest::PluginModule module("Limitplan");
    ASSERT_EQ("", module.error());
    kvtest::expectPluginEntries(module, "Limitplan", "Safety Limits Editor", hostInfo, hostPaths);
    {
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("LimitplanFrame", frame->objectName());
        EXPECT_EQ(74, frame->findChildren<QLineEdit *>(QRegularExpression("^txt")).size());
    }
    EXPECT_EQ(0, module.pshutdown());
}

class HostedTest : public kvtest::PluginHostTest {};

TEST_F(HostedTest, TheHostShowsTheFrameAsksAtCloseAfterAnEditAndReturnSaves)
{
    installPlugin("Limitplan");
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("LimitplanFrame", frame->objectName());
    auto *limit = kvtest::child<QLineEdit>(*frame, "txtAAMI_5");
    EXPECT_EQ("10", limit->text().toStdString()); // entry 8, from the defaults

    limit->setText("450");
    emit limit->textEdited("450");
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript question;
        question.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());

    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    const LimitTables written = tablesOfBytes(readFile("Data/limits.dat"));
    EXPECT_EQ(450, written[ltAAMI].entry[8]);

    // Shown again, the frame reads the file again.
    frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("450", kvtest::child<QLineEdit>(*frame, "txtAAMI_5")->text().toStdString());
    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
}
