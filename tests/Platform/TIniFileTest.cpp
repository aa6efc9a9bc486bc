#include "Platform/TIniFile.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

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

} // namespace
