#include "Platform/SafeFileWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/UnwritableFiles.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string OldBytes(5000, 'o');

class SafeFileWriterTest : public kvtest::TempDirTest {
protected:
    // The names in the folder, so that a temporary file left behind shows.
    QStringList folderNames(const std::string &relative = "") const
    {
        return QDir(QString::fromStdString(path(relative)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // What tells a replaced file from the one that was there: its inode, its time of change and
    // its bytes.
    struct FileState {
        ino_t inode = 0;
        timespec modified {};
        std::string bytes;
        bool operator==(const FileState &other) const
        {
            return inode == other.inode && modified.tv_sec == other.modified.tv_sec
                && modified.tv_nsec == other.modified.tv_nsec && bytes == other.bytes;
        }
    };
    static FileState stateOf(const std::string &file)
    {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return {st.st_ino, st.st_mtim, kvtest::fileBytes(file)};
    }

    static mode_t modeOf(const std::string &file)
    {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
};

TEST_F(SafeFileWriterTest, CommitReplacesTheFileAndKeepsItsPermissions)
{
    writeFile("mit.dat", OldBytes);
    ASSERT_EQ(0, ::chmod(path("mit.dat").c_str(), 0640));

    kv::SafeFileWriter writer(path("mit.dat"));
    ASSERT_TRUE(writer.isOpen()) << writer.error();
    EXPECT_TRUE(writer.write("new "));
    EXPECT_TRUE(writer.write("bytes\0x", 7));
    EXPECT_EQ(OldBytes, readFile("mit.dat")) << "nothing reaches the target before the commit";
    EXPECT_EQ(2, folderNames().size()) << "the temporary file lies beside the target";

    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(std::string("new bytes\0x", 11), readFile("mit.dat"));
    EXPECT_EQ(0640u, modeOf(path("mit.dat")));
    EXPECT_EQ(QStringList {"mit.dat"}, folderNames());
    EXPECT_TRUE(writer.error().empty());
    EXPECT_FALSE(writer.commit()) << "a writer commits once";
}

// Record-by-record writers hand over a few bytes at a time; pieces of every size, small ones across
// the gathering limit and one larger than it, arrive whole and in order.
TEST_F(SafeFileWriterTest, ManySmallWritesAndLargeOnesArriveInOrder)
{
    std::string expected;
    kv::SafeFileWriter writer(path("steps.asq"));
    for (int i = 0; i < 100000; ++i) {
        const char word[2] = {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
        ASSERT_TRUE(writer.write(word, sizeof word));
        expected.append(word, sizeof word);
        if (i == 50000) {
            const std::string large(200000, 'L');
            ASSERT_TRUE(writer.write(large));
            expected += large;
        }
    }
    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(expected, readFile("steps.asq"));
}

TEST_F(SafeFileWriterTest, NewFileTakesTheUsualModeAndAnEmptyContentIsAFile)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    const mode_t mask = ::umask(022);
    const bool written = kv::writeFileAtomically(path("Data/catdes.dat"), "");
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_TRUE(exists("Data/catdes.dat"));
    EXPECT_EQ("", readFile("Data/catdes.dat"));
    EXPECT_EQ(0644u, modeOf(path("Data/catdes.dat")));
}

TEST_F(SafeFileWriterTest, AWriterThatIsNotCommittedLeavesTheTargetAlone)
{
    writeFile("backup.ini", OldBytes);
    {
        kv::SafeFileWriter writer(path("backup.ini"));
        ASSERT_TRUE(writer.write("half"));
    }
    EXPECT_EQ(OldBytes, readFile("backup.ini"));
    EXPECT_EQ(QStringList {"backup.ini"}, folderNames());
}

TEST_F(SafeFileWriterTest, ALinkStaysALinkAndTheFileItNamesIsReplaced)
{
    writeFile("real/KV480pc.ini", OldBytes);
    ASSERT_EQ(0, ::symlink(path("real/KV480pc.ini").c_str(), path("KV480pc.ini").c_str()));

    ASSERT_TRUE(kv::writeFileAtomically(path("KV480pc.ini"), "[CONFIG]\r\n"));
    struct stat st {};
    ASSERT_EQ(0, ::lstat(path("KV480pc.ini").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("[CONFIG]\r\n", readFile("real/KV480pc.ini"));
    EXPECT_EQ(QStringList {"KV480pc.ini"}, folderNames("real"));
}

// A link whose file is not there (a share not mounted yet) stays a link: the new file is made where
// the last link of the chain points, a relative link read from its own folder, and the save fails
// when that folder is not there either or the links loop. No file of the writer's own ever takes the
// link's place.
TEST_F(SafeFileWriterTest, ALinkWhoseFileIsNotThereStaysALink)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("share"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data/links"))));
    ASSERT_EQ(0, ::symlink(path("share/absolute.dat").c_str(), path("Data/absolute.dat").c_str()));
    ASSERT_EQ(0, ::symlink("../share/relative.dat", path("Data/relative.dat").c_str()));
    // Two links: the second, in a folder of its own, names its file from there.
    ASSERT_EQ(0, ::symlink("links/hop.dat", path("Data/chain.dat").c_str()));
    ASSERT_EQ(0, ::symlink("../../share/chain.dat", path("Data/links/hop.dat").c_str()));
    ASSERT_EQ(0, ::symlink("../unmounted/eqinfo.dat", path("Data/unmounted.dat").c_str()));
    ASSERT_EQ(0, ::symlink("loop b.dat", path("Data/loop a.dat").c_str()));
    ASSERT_EQ(0, ::symlink("loop a.dat", path("Data/loop b.dat").c_str()));
    const struct {
        const char *link;
        const char *writes; // the file the bytes land in; none when the save fails
        const char *error;
    } cases[] = {
        {"Data/absolute.dat", "share/absolute.dat", ""},
        {"Data/relative.dat", "share/relative.dat", ""},
        {"Data/chain.dat", "share/chain.dat", ""},
        {"Data/unmounted.dat", nullptr, "cannot create a temporary file in"},
        {"Data/loop a.dat", nullptr, "Too many levels of symbolic links"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        std::string error;
        EXPECT_EQ(c.writes != nullptr, kv::writeFileAtomically(path(c.link), "through the link", &error)) << error;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        struct stat st {};
        ASSERT_EQ(0, ::lstat(path(c.link).c_str(), &st));
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        if (c.writes) {
            EXPECT_EQ("through the link", readFile(c.writes));
        }
    }
    EXPECT_EQ((QStringList {"absolute.dat", "chain.dat", "relative.dat"}), folderNames("share"));
    EXPECT_EQ((QStringList {"absolute.dat", "chain.dat", "links", "loop a.dat", "loop b.dat", "relative.dat",
                            "unmounted.dat"}),
              folderNames("Data"));
    EXPECT_EQ(QStringList {"hop.dat"}, folderNames("Data/links"));
    EXPECT_FALSE(exists("unmounted"));
}

// The rename needs only the folder's permission; a file this process may not write is kept all the
// same, as a writer that opened it would find it. Root, allowed to write it, still replaces it.
TEST_F(SafeFileWriterTest, AFileThisProcessMayNotWriteIsNotReplaced)
{
    writeFile("mit.dat", OldBytes);
    writeFile("real/limits.dat", OldBytes);
    ASSERT_EQ(0, ::symlink(path("real/limits.dat").c_str(), path("limits.dat").c_str()));
    const FileState mit = stateOf(path("mit.dat"));
    const FileState limits = stateOf(path("real/limits.dat"));
    {
        kvtest::UnwritableFiles unwritable({path("mit.dat"), path("real/limits.dat")});
        ASSERT_TRUE(unwritable.hold());
        for (const char *target : {"mit.dat", "limits.dat"}) {
            SCOPED_TRACE(target);
            kv::SafeFileWriter writer(path(target));
            EXPECT_FALSE(writer.isOpen());
            EXPECT_FALSE(writer.write("new"));
            EXPECT_FALSE(writer.commit());
            EXPECT_NE(std::string::npos, writer.error().find("for writing: Permission denied")) << writer.error();
        }
    }
    EXPECT_EQ(mit, stateOf(path("mit.dat")));
    EXPECT_EQ(limits, stateOf(path("real/limits.dat")));
    EXPECT_EQ(OldBytes, readFile("mit.dat"));
    EXPECT_EQ((QStringList {"limits.dat", "mit.dat", "real"}), folderNames());
    EXPECT_EQ(QStringList {"limits.dat"}, folderNames("real"));

    ASSERT_EQ(0, ::chmod(path("mit.dat").c_str(), 0444));
    ASSERT_TRUE(kv::writeFileAtomically(path("mit.dat"), "new")) << "root may write";
    EXPECT_EQ("new", readFile("mit.dat"));
    EXPECT_EQ(0444u, modeOf(path("mit.dat")));
}

// What is not a regular file once links are followed is refused as a file that cannot be opened for
// writing: nothing is written into it (a pipe with a reader receives nothing, a link to /dev/null
// swallows nothing), and it stays what it was.
TEST_F(SafeFileWriterTest, WhatIsNotARegularFileIsNeverWrittenInto)
{
    ASSERT_EQ(0, ::mkfifo(path("read pipe").c_str(), 0600));
    const int reader = ::open(path("read pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(0, ::symlink(path("read pipe").c_str(), path("link to a read pipe").c_str()));
    ASSERT_EQ(0, ::symlink("/dev/null", path("link to null").c_str()));
    const std::vector<std::string> targets = {path("read pipe"), path("link to a read pipe"), path("link to null"),
                                              "/dev/null", "/dev/full"};
    for (const std::string &target : targets) {
        SCOPED_TRACE(target);
        std::string error;
        EXPECT_FALSE(kv::writeFileAtomically(target, "bytes", &error));
        EXPECT_NE(std::string::npos, error.find("for writing: not a regular file")) << error;
    }
    char received[16];
    EXPECT_EQ(0, ::read(reader, received, sizeof received)) << "the pipe received nothing";
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(0, ::lstat(path("link to null").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(0, ::stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ((QStringList {"link to a read pipe", "link to null", "read pipe"}), folderNames());
    EXPECT_EQ(QStringList {}, QDir("/dev").entryList({".null.*", ".full.*"}, QDir::Hidden | QDir::Files));
}

// A pipe put under a data file's name is never waited for: with nobody reading it, the write fails
// at once and the pipe stays.
TEST_F(SafeFileWriterTest, APipeThatNobodyReadsFailsAtOnce)
{
    kvtest::putNotAFile(kvtest::NotAFile::Pipe, path("safetyas.dat"));
    {
        kvtest::Watchdog watchdog("writing a pipe that nobody reads", std::chrono::seconds(10));
        std::string error;
        EXPECT_FALSE(kv::writeFileAtomically(path("safetyas.dat"), "bytes", &error));
        EXPECT_NE(std::string::npos, error.find("safetyas.dat")) << error;
    }
    struct stat st {};
    ASSERT_EQ(0, ::stat(path("safetyas.dat").c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A failure anywhere keeps the old file byte for byte, reports what failed and leaves no temporary
// file. Each row makes one step fail for real.
TEST_F(SafeFileWriterTest, AFailedWriteKeepsTheOldFileWhole)
{
    struct Case {
        const char *name;
        std::string target;
        kvtest::ChildConditions conditions;
        int expected; // 0 refused at open, 1 failed at a write, 2 failed at the commit
        std::size_t size = 20000; // the bytes written, in one write
    };
    writeFile("full/mit.dat", OldBytes);
    writeFile("locked/mit.dat", OldBytes);
    writeFile("folder/Data/x", "");
    ASSERT_EQ(0, ::chmod(path("locked").c_str(), 0555));
    const std::vector<Case> cases = {
        // Gathered bytes meet the limit when the commit writes them out; bytes too many to gather
        // meet it at their write.
        {"file size limit", path("full/mit.dat"), {8192, false}, 2},
        {"file size limit, a large write", path("full/mit.dat"), {8192, false}, 1, 200000},
        {"read-only folder", path("locked/mit.dat"), {0, true}, 0},
        {"a folder", path("folder/Data"), {}, 0},
        {"no name", "", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int result = kvtest::runInChild(
            [&] {
                const std::string big(c.size, 'n');
                kv::SafeFileWriter writer(c.target);
                if (!writer.isOpen())
                    return writer.error().empty() ? 10 : 0;
                if (!writer.write(big))
                    return writer.error().empty() || writer.write("x") || writer.commit() ? 11 : 1;
                return writer.commit() || writer.error().empty() ? 12 : 2;
            },
            c.conditions);
        EXPECT_EQ(c.expected, result);
    }
    ::chmod(path("locked").c_str(), 0755);
    EXPECT_EQ(OldBytes, readFile("full/mit.dat"));
    EXPECT_EQ(QStringList {"mit.dat"}, folderNames("full"));
    EXPECT_EQ(OldBytes, readFile("locked/mit.dat"));
    EXPECT_EQ(QStringList {"mit.dat"}, folderNames("locked"));
    EXPECT_EQ(QStringList {"x"}, folderNames("folder/Data"));
}

TEST_F(SafeFileWriterTest, TheErrorNamesWhatFailed)
{
    std::string error;
    EXPECT_FALSE(kv::writeFileAtomically(path("missing/folder/mit.dat"), "x", &error));
    EXPECT_NE(std::string::npos, error.find("missing/folder")) << error;
    EXPECT_NE(std::string::npos, error.find("No such file")) << error;
}

} // namespace
