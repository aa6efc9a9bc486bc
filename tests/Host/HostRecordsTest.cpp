/*
 * Checks the host's two shared records, hostInfo and hostPaths, both by field name and as raw
 * bytes at fixed offsets, the way a plug-in built against the layout reads them. The tests cover
 * values present before any window exists, what building a TMainWindow fills in, what closing it
 * clears, and the paths derived when the working directory is the root. HostTest gives each window
 * test a fresh program directory that is also the current directory, so the expected paths are
 * built from dir().
 */
#include "Host/Backup.h"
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
    // No window is built here, so only the record's static initialisers can have filled these
    // bytes.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&hostInfo);
    int32_t port = 0;
    // memcpy rather than a pointer cast, so the read does not depend on the alignment of offset
    // 144.
    std::memcpy(&port, bytes + 144, 4);
    EXPECT_EQ(60601, port);
    const unsigned char address[8] = {127, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(address, bytes + 148, 8));
}

// Copies sizeof(T) bytes at offset into a value-initialised T; going through memcpy lets any slot
// type be read at any offset without aliasing or alignment concerns.
template <typename T> T slotAt(const void *record, size_t offset)
{
    T value {};
    std::memcpy(&value, static_cast<const unsigned char *>(record) + offset, sizeof value);
    return value;
}

// A plug-in finds each value at the byte position it was built against: read the filled record as
// bytes, at those positions, and compare with what the host put there.
TEST_F(HostTest, SlotsKeepTheirOrder)
{
    TMainWindow &w = makeWindow();
    // A nonzero value makes this slot distinguishable from its zero neighbours at offsets 60 and
    // 80; it is set back to zero once the byte checks are done.
    hostInfo.dataNotSaved = 7;
    const void *info = &hostInfo;
    EXPECT_EQ(static_cast<void *>(w.frmHome), slotAt<void *>(info, 0));
    EXPECT_EQ(0, slotAt<int32_t>(info, 8));
    EXPECT_EQ(static_cast<void *>(&w), slotAt<void *>(info, 16));
    EXPECT_EQ(static_cast<void *>(w.panel(2)), slotAt<void *>(info, 24));
    EXPECT_EQ(static_cast<void *>(w.panel(0)), slotAt<void *>(info, 32));
    EXPECT_EQ(static_cast<void *>(w.panel(1)), slotAt<void *>(info, 40));
    EXPECT_EQ(static_cast<void *>(hostInfo.commHolder), slotAt<void *>(info, 48));
    EXPECT_EQ(19, slotAt<int32_t>(info, 56));
    EXPECT_EQ(0, slotAt<int32_t>(info, 60));
    EXPECT_EQ(7, slotAt<int32_t>(info, 64));
    EXPECT_EQ(&reportError, slotAt<kvErrorSinkFunc>(info, 72));
    EXPECT_EQ(0, slotAt<int32_t>(info, 80));
    EXPECT_STREQ("admin", slotAt<const char *>(info, 88));
    EXPECT_EQ(&restoreBackup, slotAt<kvRestoreFunc>(info, 96));
    EXPECT_EQ(&createBackup, slotAt<kvBackupFunc>(info, 104));
    // Eight reserved 4-byte slots, at 112, 116, and so on up to 140, must all read zero.
    for (size_t at = 112; at < 144; at += 4)
        EXPECT_EQ(0, slotAt<int32_t>(info, at)) << "reserved at " << at;
    EXPECT_EQ(60601, slotAt<int32_t>(info, 144));
    hostInfo.dataNotSaved = 0;

    // hostPaths is checked the same way: three string pointers followed by two string arrays, at
    // 8-byte steps.
    const void *paths = &hostPaths;
    EXPECT_STREQ((dir() + "Plugins/").c_str(), slotAt<const char *>(paths, 0));
    EXPECT_STREQ((dir() + "Data/").c_str(), slotAt<const char *>(paths, 8));
    // exeDirectory is pointed at a local buffer so its slot has a known value, and the previous
    // pointer is put back before the buffer goes out of scope.
    char exe[] = "/opt/kv480pc/";
    char *const previousExe = hostPaths.exeDirectory;
    hostPaths.exeDirectory = exe;
    EXPECT_STREQ(exe, slotAt<const char *>(paths, 16));
    hostPaths.exeDirectory = previousExe;
    // Only the first entry of each array is compared here; the full lists are checked in a later
    // test.
    EXPECT_STREQ("/usr/", slotAt<char **>(paths, 24)[0]);
    EXPECT_STREQ(".480", slotAt<char **>(paths, 32)[0]);
}

TEST(HostRecordsTest, ErrorSinkWithoutErrorLogWindowReturnsMinusOne)
{
    // With no error log window, reportError has nowhere to write, so it returns -1 and leaves
    // errorFlag unchanged.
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
    std::vector<std::string> restricted;
    // The restricted list ends at a null pointer; the program directory itself comes last, after
    // the system folders.
    for (char **entry = hostPaths.restrictedDirectories; *entry; ++entry)
        restricted.emplace_back(*entry);
    EXPECT_EQ((std::vector<std::string>{"/usr/", "/etc/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/boot/", dir()}),
              restricted);
}

TEST_F(HostTest, ShutdownFreesThePathRecordAndTheErrorLogWindow)
{
    makeWindow();
    // Closing shuts the host down: the path strings are freed and their pointers nulled, and the
    // error log window is destroyed, while userName is left in place.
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
    // Saves the current directory so the change to the root can be undone for the tests that
    // follow.
    char previous[4096];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir("/"));
    {
        // A plain window without the fixture, destroyed at the end of this scope so its records
        // are released before the directory changes back.
        TMainWindow w;
        // With "/" as the working directory no slash is doubled: "/Plugins/" rather than
        // "//Plugins/".
        EXPECT_STREQ("/Plugins/", hostPaths.pluginDirectory);
        EXPECT_STREQ("/Data/", hostPaths.testDataDirectory);
    }
    ASSERT_EQ(0, ::chdir(previous));
}

} // namespace
