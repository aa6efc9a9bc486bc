#include "Platform/TIniFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/ThreadCapabilities.h"
#include "tests/support/Watchdog.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TIniFileTest : public kvtest::TempDirTest {
protected:
    // The names in the folder, so that a temporary file left behind shows.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(dir()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(TIniFileTest, RoundTripKeepsBlanksInKeysAndKeyOrder)
{
    kv::TIniFile ini("backup.ini");
    ini.WriteString("Backups", "Dec 13 2026 zeta", "b");
    ini.WriteString("Backups", "alpha key", "a");
    ini.WriteString("Backups", "Middle Key", "m");
    ini.WriteInteger("COMM", "IP1", 127);

    kv::TIniFile again("BACKUP.INI");
    EXPECT_EQ((std::vector<std::string>{"Dec 13 2026 zeta", "alpha key", "Middle Key"}), again.ReadSection("backups"));
    EXPECT_EQ("a", again.ReadString("BACKUPS", "ALPHA KEY", "?"));
    EXPECT_EQ(127, again.ReadInteger("comm", "ip1", 0));
    EXPECT_EQ((std::vector<std::string>{"Backups", "COMM"}), again.ReadSections());
}

TEST_F(TIniFileTest, WritesCrLfAndOverwritesCaseInsensitively)
{
    kv::TIniFile ini("KV480pc.ini");
    ini.WriteString("CONFIG", "BackgroundImage", "NULL");
    ini.WriteString("config", "backgroundimage", "default");
    EXPECT_EQ("[CONFIG]\r\nBackgroundImage=default\r\n", readFile("KV480pc.ini"));
}

TEST_F(TIniFileTest, DefaultsAndDeletes)
{
    writeFile("a.ini", "[S]\r\nn=12x\r\nk=v\r\n[T]\r\nx=1\r\n");
    kv::TIniFile ini("a.ini");
    EXPECT_EQ(5, ini.ReadInteger("S", "n", 5)) << "not a number gives the default";
    EXPECT_EQ("dflt", ini.ReadString("S", "missing", "dflt"));
    EXPECT_TRUE(ini.ValueExists("s", "K"));
    ASSERT_TRUE(ini.DeleteKey("S", "k"));
    EXPECT_FALSE(ini.ValueExists("S", "k"));
    ASSERT_TRUE(ini.EraseSection("t"));
    EXPECT_FALSE(ini.SectionExists("T"));
    EXPECT_EQ("dflt", kv::TIniFile("missing.ini").ReadString("S", "k", "dflt"));
}

TEST_F(TIniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites)
{
    kv::TIniFile a("shared.ini");
    kv::TIniFile b("shared.ini");
    a.WriteString("COMM", "DEFAULTCOMMMETHOD", "2");
    EXPECT_EQ(2, b.ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
}

// A pipe whose writer has gone, with settings still waiting in it: it opens at once and reads to
// an end like a file. The descriptor returned keeps it (and its bytes) alive; the caller closes it.
int pipeWithSettingsWaiting(const std::string &path)
{
    const std::string text = "[CONFIG]\r\nBackgroundImage=from the pipe\r\nn=3\r\n";
    EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
    const int keeper = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(static_cast<ssize_t>(text.size()), ::write(writer, text.data(), text.size()));
    ::close(writer);
    return keeper;
}

// A settings name that holds no regular file holds no settings: it reads as a missing file, without
// reading a size it does not have or waiting for a writer, and a write leaves it alone and fails. A
// pipe that holds settings text is no settings file either. A link whose file is not there (a share
// not mounted yet) is a file that cannot be read: it is not written either, and stays a link.
TEST_F(TIniFileTest, AnythingButARegularFileCountsAsMissing)
{
    int keeper = -1;
    struct Case {
        const char *name;
        std::function<void(const std::string &path)> make;
    } cases[] = {
        {"folder", [](const std::string &p) { std::filesystem::create_directory(p); }},
        {"pipe", [](const std::string &p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0600)); }},
        {"pipe with settings", [&](const std::string &p) { keeper = pipeWithSettingsWaiting(p); }},
        {"link to a device", [](const std::string &p) { std::filesystem::create_symlink("/dev/null", p); }},
        {"link to an endless device", [](const std::string &p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"dangling link", [](const std::string &p) { std::filesystem::create_symlink(p + ".gone", p); }},
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.name) + ".ini";
        c.make(path(name));
        // A pipe nobody writes to holds an open that waits; /dev/zero never ends.
        kvtest::Watchdog watchdog(std::string("the settings file that is a ") + c.name, std::chrono::seconds(10));
        kv::TIniFile ini(path(name));
        EXPECT_EQ("dflt", ini.ReadString("CONFIG", "BackgroundImage", "dflt")) << c.name;
        EXPECT_EQ(7, ini.ReadInteger("CONFIG", "n", 7)) << c.name;
        EXPECT_FALSE(ini.SectionExists("CONFIG")) << c.name;
        EXPECT_TRUE(ini.ReadSection("CONFIG").empty()) << c.name;
        EXPECT_TRUE(ini.ReadSections().empty()) << c.name;
        EXPECT_FALSE(ini.WriteString("CONFIG", "BackgroundImage", "NULL")) << c.name;
        EXPECT_EQ("dflt", ini.ReadString("CONFIG", "BackgroundImage", "dflt")) << c.name;
    }
    ::close(keeper);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.ini")));
    EXPECT_EQ("/dev/null", std::filesystem::read_symlink(path("link to a device.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling link.ini")));
    EXPECT_FALSE(exists("dangling link.ini.gone"));
}

// A settings file past any size one can have reads as missing, and no write replaces it by the
// little that was read of it.
TEST_F(TIniFileTest, AFileTooLargeToReadIsNeitherReadNorReplaced)
{
    const std::string head = "[CONFIG]\r\nBackgroundImage=kept\r\n";
    writeFile("large.ini", head);
    std::filesystem::resize_file(path("large.ini"), 17u << 20);
    kv::TIniFile ini(path("large.ini"));
    EXPECT_EQ("dflt", ini.ReadString("CONFIG", "BackgroundImage", "dflt"));
    EXPECT_FALSE(ini.WriteString("CONFIG", "BackgroundImage", "NULL"));
    EXPECT_FALSE(ini.DeleteKey("CONFIG", "BackgroundImage"));
    EXPECT_FALSE(ini.EraseSection("CONFIG"));
    EXPECT_EQ(17u << 20, std::filesystem::file_size(path("large.ini")));
    EXPECT_EQ(head, readFile("large.ini").substr(0, head.size()));
}

// A settings file that is there but cannot be read (another user's, a failing disk) is kept as it is,
// even where it could be written: no write replaces it by the one key it was asked to write, and the
// write says it failed. One this user may read but not write is kept the same way.
TEST_F(TIniFileTest, AFileThatCannotBeReadOrWrittenIsKept)
{
    const std::string text = "[CONFIG]\r\nBackgroundImage=kept\r\n[COMM]\r\nIP1=10\r\n";
    struct Case {
        const char *name;
        mode_t mode;
        unsigned overrides; // the capabilities the thread gives up meanwhile
        const char *read;   // what the key reads meanwhile
    };
    const Case cases[] = {
        {"not readable, only writable", 0200, kvtest::PermissionOverrides, "dflt"},
        {"not writable", 0444, kvtest::WriteOverride, "kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("KV480pc.ini", text);
        kv::TIniFile ini(path("KV480pc.ini"));
        ASSERT_EQ(0, ::chmod(path("KV480pc.ini").c_str(), c.mode));
        const unsigned dropped = kvtest::dropEffectiveCapabilities(c.overrides);
        EXPECT_EQ(c.read, ini.ReadString("CONFIG", "BackgroundImage", "dflt"));
        EXPECT_FALSE(ini.WriteString("CONFIG", "BackgroundImage", "NULL"));
        EXPECT_FALSE(ini.WriteInteger("COMM", "IP2", 20));
        EXPECT_FALSE(ini.DeleteKey("COMM", "IP1"));
        EXPECT_FALSE(ini.EraseSection("COMM"));
        kvtest::restoreEffectiveCapabilities(dropped);
        ASSERT_EQ(0, ::chmod(path("KV480pc.ini").c_str(), 0644));
        EXPECT_EQ(text, readFile("KV480pc.ini"));
        EXPECT_EQ((std::vector<std::string> {"KV480pc.ini"}), names());
    }
}

} // namespace
