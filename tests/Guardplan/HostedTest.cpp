// The built module Plugins/Guardplan.so in the real host program: its exports, its frame behind the
// home-screen button, and the host's unsaved-data question.

#include "Host/HostRecords.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "Platform/UnsavedData.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

const char *const RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
const char *const Caption = "Safety AutoSeq.\nEditor";

TEST(GuardplanModule, ExportsTheSevenEntries)
{
    void *module = dlopen(kvtest::builtPlugin("Guardplan").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto initializeFunc = reinterpret_cast<kvInitializeFunc>(dlsym(module, "initialize"));
    auto setupFunc = reinterpret_cast<kvSetupFunc>(dlsym(module, "setup"));
    auto buttonFunc = reinterpret_cast<kvMainButtonFunc>(dlsym(module, "getMainButton"));
    auto configFormFunc = reinterpret_cast<kvMainFormFunc>(dlsym(module, "getConfigForm"));
    auto configButtonFunc = reinterpret_cast<kvMainButtonFunc>(dlsym(module, "getConfigButton"));
    auto shutdownFunc = reinterpret_cast<kvShutdownFunc>(dlsym(module, "pshutdown"));
    ASSERT_TRUE(initializeFunc && setupFunc && buttonFunc && configFormFunc && configButtonFunc && shutdownFunc &&
                dlsym(module, "getMainForm"));
    EXPECT_EQ(dlsym(module, "readSafetyAutoFile"), nullptr) << "nothing but the seven leaves the module";
    EXPECT_STREQ(initializeFunc(""), "Safety AutoSequence Editor");
    EXPECT_STREQ(buttonFunc(), Caption);
    _hostInfoStruct info{};
    _hostPathStruct paths{};
    EXPECT_EQ(setupFunc(nullptr, &paths), -1);
    EXPECT_EQ(setupFunc(&info, nullptr), -1);
    EXPECT_EQ(setupFunc(&info, &paths), 0);
    EXPECT_EQ(configFormFunc(), nullptr);
    EXPECT_EQ(configButtonFunc(), nullptr);
    EXPECT_EQ(shutdownFunc(), 0);
    dlclose(module);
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
