// The built module Plugins/Guardplan.so in the real host program: its exports, its frame behind the
// home-screen button, and the host's unsaved-data question.

#include "Host/HostRecords.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "Platform/UnsavedData.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *const RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
const char *const Caption = "Safety AutoSeq.\nEditor";

TEST(GuardplanModule, ExportsTheSevenEntries)
{
    kvtest::PluginModule module("Guardplan");
    ASSERT_EQ("", module.error());
    _hostInfoStruct info{};
    _hostPathStruct paths{};
    kvtest::expectPluginEntries(module, "Safety AutoSequence Editor", Caption, info, paths);
    EXPECT_EQ(module.pshutdown(), 0);
}

class GuardplanHostedTest : public kvtest::PluginHostTest {};

TEST_F(GuardplanHostedTest, TheHostShowsTheFrameAndAsksBeforeDroppingEdits)
{
    installPlugin("Guardplan");
    kvtest::MessageBoxScript boxes;
    boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP); // built at start-up
    startHost();
    boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP); // and read again when shown
    QPointer<Tkv480Frame> frame = showPlugin(Caption);
    ASSERT_NE(frame, nullptr);
    boxes.verify();
    auto *list = kvtest::child<QComboBox>(*frame, "sequenceSelector");
    ASSERT_EQ(list->count(), 24);
    EXPECT_EQ(list->itemText(0), "01 - (unused) - ");
    EXPECT_EQ(list->itemText(23), "24 - (unused) - ");

    // Another plug-in's claim outlives this one's save.
    kv::UnsavedData other(&hostInfo);
    other.raise();
    kvtest::child<QRadioButton>(*frame, "rad_0LimUser")->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    kvtest::child<QPushButton>(*frame, "btnBackup")->click();
    EXPECT_EQ(readFile("Data/safetyas.dat").size(), 6340u);
    EXPECT_EQ(hostInfo.dataNotSaved, 1) << "the other plug-in has still not saved";
    other.lower();
    EXPECT_EQ(hostInfo.dataNotSaved, 0);

    // An edit on the page: the host asks before closing; No keeps it open.
    kvtest::child<QRadioButton>(*frame, "rad_0LimStandard")->click();
    boxes.expect("There is data that has not been saved.\nAre you sure you want to close the program?", "Confirm",
                 kv::MB_ICONQUESTION, kv::IDNO);
    window->close();
    EXPECT_TRUE(window->isVisible());

    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    EXPECT_TRUE(window->frmHome->isVisible());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
