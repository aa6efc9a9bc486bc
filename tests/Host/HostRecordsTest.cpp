#include "Host/HostRecords.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/Host/HostFixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using hosttest::HostTest;

// The byte image a plug-in reads: the presets are in the static record before the host runs.
TEST(HostRecordsTest, PresetsSitInTheirSlotsBeforeTheHostRuns)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&hostInfo);
    int32_t port = 0;
    std::memcpy(&port, bytes + 144, 4);
    EXPECT_EQ(60601, port);
    const unsigned char address[8] = {127, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(address, bytes + 148, 8));
}

TEST(HostRecordsTest, SlotsKeepTheirOrder)
{
    // One pointer-sized or 32-bit slot after the other, in the order plug-ins were built against; a
    // 32-bit slot before a pointer is followed by its alignment slot.
    const size_t offsets[] = {
        offsetof(_hostInfoStruct, homeFrame),    offsetof(_hostInfoStruct, reserved1),
        offsetof(_hostInfoStruct, mainWindow),   offsetof(_hostInfoStruct, clockPanel),
        offsetof(_hostInfoStruct, messagePanel), offsetof(_hostInfoStruct, middlePanel),
        offsetof(_hostInfoStruct, commHolder),   offsetof(_hostInfoStruct, statusBarHeight),
        offsetof(_hostInfoStruct, errorFlag),    offsetof(_hostInfoStruct, dataNotSaved),
        offsetof(_hostInfoStruct, errorSink),    offsetof(_hostInfoStruct, reserved11),
        offsetof(_hostInfoStruct, userName),     offsetof(_hostInfoStruct, restoreFunc),
        offsetof(_hostInfoStruct, backupFunc),   offsetof(_hostInfoStruct, reserved15),
        offsetof(_hostInfoStruct, defaultPort),  offsetof(_hostInfoStruct, defaultAddress),
    };
    const size_t widths[] = {8, 8, 8, 8, 8, 8, 8, 4, 4, 8, 8, 8, 8, 8, 8, 32, 4, 8};
    size_t expected = 0;
    for (size_t i = 0; i < std::size(offsets); ++i) {
        EXPECT_EQ(expected, offsets[i]) << "slot " << i;
        expected += widths[i];
    }
    EXPECT_EQ(expected + 4, sizeof(_hostInfoStruct));
    EXPECT_EQ(5 * sizeof(void *), sizeof(_hostPathStruct));
}

TEST(HostRecordsTest, ErrorSinkWithoutErrorLogWindowReturnsMinusOne)
{
    ASSERT_EQ(nullptr, errorForm);
    hostInfo.errorFlag = 0;
    EXPECT_EQ(-1, reportError("nobody listens"));
    EXPECT_EQ(0, hostInfo.errorFlag);
}

TEST_F(HostTest, InitialisationFillsBothRecords)
{
    TMainWindow &w = makeWindow();
    EXPECT_EQ(&w, hostInfo.mainWindow);
    EXPECT_EQ(w.frmHome, hostInfo.homeFrame);
    EXPECT_EQ(static_cast<QLabel *>(w.panel(0)), hostInfo.messagePanel);
    EXPECT_EQ(static_cast<QLabel *>(w.panel(1)), hostInfo.middlePanel);
    EXPECT_EQ(static_cast<QLabel *>(w.panel(2)), hostInfo.clockPanel);
    EXPECT_EQ(19, hostInfo.statusBarHeight);
    EXPECT_EQ(0, hostInfo.errorFlag);
    EXPECT_EQ(&reportError, hostInfo.errorSink);
    EXPECT_STREQ("admin", hostInfo.userName);
    EXPECT_NE(nullptr, hostInfo.backupFunc);
    EXPECT_NE(nullptr, hostInfo.restoreFunc);
    EXPECT_EQ(0, hostInfo.reserved1);
    EXPECT_EQ(0, hostInfo.reserved11);
    EXPECT_EQ(0, hostInfo.align1 | hostInfo.align2 | hostInfo.align3 | hostInfo.align4);
    for (int32_t r : hostInfo.reserved15)
        EXPECT_EQ(0, r);
    EXPECT_EQ(60601, hostInfo.defaultPort);
#ifdef KV_HOST_HAS_COMM_HOLDER
    EXPECT_NE(nullptr, hostInfo.commHolder);
#endif

    EXPECT_EQ(dir() + "Plugins/", hostPaths.pluginDirectory);
    EXPECT_EQ(dir() + "Data/", hostPaths.testDataDirectory);
    ASSERT_NE(nullptr, hostPaths.testFileExtensions);
    EXPECT_STREQ(".480", hostPaths.testFileExtensions[0]);
    EXPECT_EQ(nullptr, hostPaths.testFileExtensions[1]);
    ASSERT_NE(nullptr, hostPaths.restrictedDirectories);
    EXPECT_STREQ("/usr/", hostPaths.restrictedDirectories[0]);
    EXPECT_STREQ("/etc/", hostPaths.restrictedDirectories[1]);
    EXPECT_EQ(dir(), hostPaths.restrictedDirectories[2]);
    EXPECT_EQ(nullptr, hostPaths.restrictedDirectories[3]);
}

TEST_F(HostTest, ShutdownFreesThePathRecordAndTheErrorLogWindow)
{
    makeWindow();
    window->close();
    EXPECT_EQ(nullptr, hostPaths.pluginDirectory);
    EXPECT_EQ(nullptr, hostPaths.testDataDirectory);
    EXPECT_EQ(nullptr, hostPaths.restrictedDirectories);
    EXPECT_EQ(nullptr, hostPaths.testFileExtensions);
    EXPECT_EQ(nullptr, errorForm);
    EXPECT_STREQ("admin", hostInfo.userName);
}

TEST(HostRecordsTest, RootWorkingDirectoryGivesPluginsAtTheRoot)
{
    char previous[4096];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir("/"));
    {
        TMainWindow w;
        EXPECT_STREQ("/Plugins/", hostPaths.pluginDirectory);
        EXPECT_STREQ("/Data/", hostPaths.testDataDirectory);
    }
    ASSERT_EQ(0, ::chdir(previous));
}

} // namespace
