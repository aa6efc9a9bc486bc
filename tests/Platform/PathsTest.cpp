#include "Platform/Paths.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

class PathsTest : public kvtest::TempDirTest {};

TEST_F(PathsTest, DataFolderSpellingsResolveToOneFolder)
{
    writeFile("Data/mit.dat", "x");
    for (const char *spelling : {"Data\\mit.dat", "data\\MIT.DAT", "DATA\\Mit.Dat", "DATA/mit.dat"})
        EXPECT_EQ("Data/mit.dat", kv::winPath(spelling)) << spelling;
    EXPECT_EQ(dir() + "Data/mit.dat", kv::programPath("data\\mit.dat"));
    EXPECT_EQ(dir() + "Data/mit.dat", kv::programPath(".\\DATA\\mit.dat"));
}

TEST_F(PathsTest, MissingComponentsKeepTheirSpelling)
{
    writeFile("Data/x", "");
    EXPECT_EQ("Data/NewFile.txt", kv::winPath("data\\NewFile.txt"));
    EXPECT_EQ("Other/Sub/f", kv::winPath("Other\\Sub\\f"));
    EXPECT_EQ("./Plugins/", kv::winPath(".\\Plugins\\"));
}

TEST_F(PathsTest, EnsureDirectoryCreatesDataWithItsCapital)
{
    ASSERT_TRUE(kv::ensureDirectory("data\\sub"));
    EXPECT_TRUE(kv::directoryExists("Data/sub"));
    EXPECT_TRUE(exists("Data/sub"));
    // An existing folder of another case is reused, not duplicated.
    ASSERT_TRUE(kv::ensureDirectory("DATA"));
    EXPECT_EQ(std::vector<std::string>{"Data"}, kv::listDirectory(".", "*", true));
}

TEST_F(PathsTest, ListingIsSortedAndMatchesWithoutCase)
{
    for (const char *name : {"Data/z.in", "Data/A.IN", "Data/m.in", "Data/notes.txt", "Data/b.ini"})
        writeFile(name, "");
    ASSERT_TRUE(kv::ensureDirectory("Data/dir.in"));
    EXPECT_EQ((std::vector<std::string>{"A.IN", "m.in", "z.in"}), kv::listDirectory("data\\", "*.in"));
    EXPECT_TRUE(kv::listDirectory("missing", "*").empty());
}

TEST_F(PathsTest, ProgramDirEndsWithSlash)
{
    kv::setProgramDir("/tmp/somewhere");
    EXPECT_EQ("/tmp/somewhere/", kv::programDir());
    kv::setProgramDir("");
    const std::string real = kv::programDir();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ('/', real.back());
}

} // namespace
