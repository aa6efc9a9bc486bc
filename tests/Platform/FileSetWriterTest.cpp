#include "Platform/FileSetWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class FileSetWriterTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("Data/first.dat", "old first");
        writeFile("Data/second.dat", "old second");
        writeFile("Data/third.dat", "old third");
    }

    // The names in the folder, so that a temporary file left behind shows.
    QStringList dataNames() const
    {
        return QDir(QString::fromStdString(path("Data")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    void expectOldFiles() const
    {
        EXPECT_EQ("old first", readFile("Data/first.dat"));
        EXPECT_EQ("old second", readFile("Data/second.dat"));
        EXPECT_EQ("old third", readFile("Data/third.dat"));
        EXPECT_EQ((QStringList{"first.dat", "second.dat", "third.dat"}), dataNames());
    }
};

TEST_F(FileSetWriterTest, EveryFileLandsAtTheCommitAndNoneBefore)
{
    kv::FileSetWriter files;
    EXPECT_TRUE(files.add(path("Data/first.dat"), "new first"));
    kv::SafeFileWriter &second = files.add(path("Data/second.dat"));
    EXPECT_TRUE(second.write("new "));
    EXPECT_TRUE(second.write("second"));
    EXPECT_TRUE(files.add(path("Data/fourth.dat"), "new fourth"));
    EXPECT_EQ("old first", readFile("Data/first.dat"));
    EXPECT_EQ("old second", readFile("Data/second.dat"));
    EXPECT_FALSE(exists("Data/fourth.dat"));

    ASSERT_TRUE(files.commit()) << files.error();
    EXPECT_EQ("new first", readFile("Data/first.dat"));
    EXPECT_EQ("new second", readFile("Data/second.dat"));
    EXPECT_EQ("old third", readFile("Data/third.dat"));
    EXPECT_EQ("new fourth", readFile("Data/fourth.dat"));
    EXPECT_EQ((QStringList{"first.dat", "fourth.dat", "second.dat", "third.dat"}), dataNames());
    EXPECT_TRUE(files.error().empty());
    EXPECT_TRUE(files.failedTarget().empty());
    EXPECT_FALSE(files.commit()) << "a set commits once";
}

// The third file meets the size limit: on its write (larger than a write gathers) or only when its
// gathered bytes reach the file at the commit. Either way the first two stay as they were.
TEST_F(FileSetWriterTest, AFailureOnTheThirdFileLeavesTheFirstTwoUnchanged)
{
    for (const std::size_t thirdSize : {std::size_t(5000), std::size_t(200000)}) {
        SCOPED_TRACE(thirdSize);
        kv::FileSetWriter files;
        {
            kvtest::FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.active());
            EXPECT_TRUE(files.add(path("Data/first.dat"), std::string(900, '1')));
            EXPECT_TRUE(files.add(path("Data/second.dat"), std::string(1000, '2')));
            files.add(path("Data/third.dat"), std::string(thirdSize, '3'));
            EXPECT_FALSE(files.commit());
        }
        EXPECT_EQ(path("Data/third.dat"), files.failedTarget());
        EXPECT_NE(std::string::npos, files.error().find("File too large")) << files.error();
        expectOldFiles();
    }
}

TEST_F(FileSetWriterTest, AFileThatCannotBeMadeStopsTheSet)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data/folder.dat"))));
    kv::FileSetWriter files;
    files.add(path("Data/first.dat"), "new first");
    EXPECT_FALSE(files.add(path("Data/folder.dat"), "cannot be"));
    files.add(path("Data/second.dat"), "new second");
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(path("Data/folder.dat"), files.failedTarget());
    EXPECT_EQ("old first", readFile("Data/first.dat"));
    EXPECT_EQ("old second", readFile("Data/second.dat"));
    EXPECT_EQ((QStringList{"first.dat", "folder.dat", "second.dat", "third.dat"}), dataNames());
}

TEST_F(FileSetWriterTest, ASetDroppedWithoutCommitLeavesNothingBehind)
{
    {
        kv::FileSetWriter files;
        files.add(path("Data/first.dat"), "new first");
        files.add(path("Data/new.dat"), "new");
    }
    expectOldFiles();
}

// A rename that fails anyway (the target became a folder after the set was begun) is reported; the
// files before it have landed and the ones after it have not.
TEST_F(FileSetWriterTest, ARenameThatFailsIsReported)
{
    kv::FileSetWriter files;
    files.add(path("Data/first.dat"), "new first");
    files.add(path("Data/late.dat"), "late");
    files.add(path("Data/second.dat"), "new second");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data/late.dat/inside"))));
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(path("Data/late.dat"), files.failedTarget());
    EXPECT_NE(std::string::npos, files.error().find("cannot replace " + path("Data/late.dat"))) << files.error();
    EXPECT_NE(std::string::npos, files.error().find("before it were replaced")) << files.error();
    EXPECT_EQ("new first", readFile("Data/first.dat"));
    EXPECT_EQ("old second", readFile("Data/second.dat"));
    EXPECT_EQ((QStringList{"first.dat", "late.dat", "second.dat", "third.dat"}), dataNames());
}

} // namespace
