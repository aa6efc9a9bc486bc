#include "Platform/TIniFile.h"
#include "tests/support/TempDirTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class TIniFileTest : public kvtest::TempDirTest {};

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

// A settings name that holds no regular file holds no settings: it reads as a missing file, without
// reading a size it does not have or waiting for a writer, and a write leaves it alone and fails.
TEST_F(TIniFileTest, AnythingButARegularFileCountsAsMissing)
{
    struct Case {
        const char *name;
        void (*make)(const std::string &path);
        bool writable;
    } cases[] = {
        {"folder", [](const std::string &p) { std::filesystem::create_directory(p); }, false},
        {"pipe", [](const std::string &p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0600)); }, false},
        {"link to a device", [](const std::string &p) { std::filesystem::create_symlink("/dev/null", p); }, false},
        {"dangling link", [](const std::string &p) { std::filesystem::create_symlink(p + ".gone", p); }, true},
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.name) + ".ini";
        c.make(path(name));
        kv::TIniFile ini(path(name));
        EXPECT_EQ("dflt", ini.ReadString("CONFIG", "BackgroundImage", "dflt")) << c.name;
        EXPECT_EQ(7, ini.ReadInteger("CONFIG", "n", 7)) << c.name;
        EXPECT_FALSE(ini.SectionExists("CONFIG")) << c.name;
        EXPECT_TRUE(ini.ReadSection("CONFIG").empty()) << c.name;
        EXPECT_TRUE(ini.ReadSections().empty()) << c.name;
        EXPECT_EQ(c.writable, ini.WriteString("CONFIG", "BackgroundImage", "NULL")) << c.name;
        EXPECT_EQ(c.writable ? "NULL" : "dflt", ini.ReadString("CONFIG", "BackgroundImage", "dflt")) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.ini")));
    EXPECT_EQ("/dev/null", std::filesystem::read_symlink(path("link to a device.ini")));
}

} // namespace
