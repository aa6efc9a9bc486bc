// Copies kept of files that loaded damaged: one set under one number, older copies never replaced,
// the copy made once and at no cost however large the file, and a failed copy that stops the save.

#include "Platform/DamagedFileKeeper.h"
#include "Platform/SafeFileWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DamagedFileKeeperTest : public kvtest::TempDirTest {
protected:
    QStringList names() const
    {
        return QDir(QString::fromStdString(dir()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::vector<std::string> pair() const { return {path("eq.dat"), path("eqinfo.dat")}; }

    static ino_t inodeOf(const std::string &file)
    {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // A file of size bytes that holds head at its start and tail at its end, holes in between.
    static void writeSparse(const std::string &file, const std::string &head, std::uint64_t size,
                            const std::string &tail)
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << file;
        EXPECT_EQ(ssize_t(head.size()), ::pwrite(fd, head.data(), head.size(), 0));
        EXPECT_EQ(ssize_t(tail.size()), ::pwrite(fd, tail.data(), tail.size(), off_t(size - tail.size())));
        ::close(fd);
    }

    static void expectSparse(const std::string &file, const std::string &head, std::uint64_t size,
                             const std::string &tail)
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << file;
        struct stat st {};
        ::fstat(fd, &st);
        EXPECT_EQ(size, std::uint64_t(st.st_size)) << file;
        std::string start(head.size(), '?'), end(tail.size(), '?'), middle(4, '?');
        ::pread(fd, start.data(), start.size(), 0);
        ::pread(fd, end.data(), end.size(), off_t(size - tail.size()));
        ::pread(fd, middle.data(), middle.size(), off_t(size / 2));
        ::close(fd);
        EXPECT_EQ(head, start) << file;
        EXPECT_EQ(tail, end) << file;
        EXPECT_EQ(std::string(4, '\0'), middle) << file;
    }

    // A file with the bytes on a file system other than the test directory's (the shared memory
    // one), removed by the caller; empty when there is none.
    std::string otherFileSystemFile(const std::string &name, const std::string &bytes) const
    {
        struct stat here {}, there {};
        if (::stat(dir().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev
            || ::access("/dev/shm", W_OK) != 0)
            return {};
        const std::string file = "/dev/shm/kvtest-" + std::to_string(::getpid()) + "-" + name;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return {};
        const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ::close(fd);
        return written ? file : std::string();
    }
};

TEST_F(DamagedFileKeeperTest, ASetTakesTheFirstNumberFreeForAllItsFiles)
{
    const std::string eq("\"A-100\",12\r\n\xFF\x00garbage", 20);
    writeFile("eq.dat", eq);
    writeFile("eqinfo.dat", "info");
    struct Case {
        const char *already; // a copy lying there before, or none
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, {"eq.dat.bad", "eqinfo.dat.bad"}},
        {"eq.dat.bad", {"eq.dat.bad.2", "eqinfo.dat.bad.2"}},
        {"eqinfo.dat.bad", {"eq.dat.bad.2", "eqinfo.dat.bad.2"}},
    };
    for (const Case &c : cases) {
        QDir(QString::fromStdString(dir())).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir()));
        writeFile("eq.dat", eq);
        writeFile("eqinfo.dat", "info");
        if (c.already)
            writeFile(c.already, "older copy");
        std::vector<std::string> copies;
        std::string error;
        ASSERT_TRUE(kv::keepFilesBeside(pair(), &copies, &error)) << error;
        ASSERT_EQ(2u, copies.size());
        EXPECT_EQ(path(c.expected[0]), copies[0]);
        EXPECT_EQ(path(c.expected[1]), copies[1]);
        EXPECT_EQ(eq, readFile(c.expected[0])) << "byte for byte";
        EXPECT_EQ("info", readFile(c.expected[1]));
        if (c.already) {
            EXPECT_EQ("older copy", readFile(c.already)) << "an older copy is never replaced";
        }
        EXPECT_EQ(c.already ? 5 : 4, names().size()) << "no temporary file is left: " << names().join(' ').toStdString();
    }
}

TEST_F(DamagedFileKeeperTest, MissingFilesAndFoldersAreSkipped)
{
    writeFile("eq.dat", "eq");
    QDir().mkpath(QString::fromStdString(path("eqinfo.dat")));
    std::vector<std::string> copies;
    ASSERT_TRUE(kv::keepFilesBeside({path("eq.dat"), path("eqinfo.dat"), path("none.dat")}, &copies));
    EXPECT_EQ(std::vector<std::string>{path("eq.dat.bad")}, copies);
    EXPECT_FALSE(exists("eqinfo.dat.bad"));
    EXPECT_FALSE(exists("none.dat.bad"));

    ASSERT_TRUE(kv::keepFilesBeside({path("none.dat")}, &copies)) << "nothing to keep is no failure";
    EXPECT_TRUE(copies.empty());
}

// What is not a file holds nothing to keep: a pipe nobody writes to is not waited for, and a link to
// /dev/zero is not copied without end.
TEST_F(DamagedFileKeeperTest, WhatIsNotAFileIsSkippedAtOnce)
{
    writeFile("eq.dat", "eq");
    for (const kvtest::NotAFile kind : kvtest::everyNotAFile()) {
        kvtest::putNotAFile(kind, path("eqinfo.dat"));
        kvtest::Watchdog watchdog(std::string("keeping a copy of ") + kvtest::describe(kind), std::chrono::seconds(10));
        std::vector<std::string> copies;
        std::string error;
        ASSERT_TRUE(kv::keepFilesBeside(pair(), &copies, &error)) << kvtest::describe(kind) << ": " << error;
        EXPECT_EQ(std::vector<std::string>{path("eq.dat.bad")}, copies) << kvtest::describe(kind);
        EXPECT_FALSE(exists("eqinfo.dat.bad")) << kvtest::describe(kind);
        QFile::remove(QString::fromStdString(path("eq.dat.bad")));
    }
}

TEST_F(DamagedFileKeeperTest, TheKeeperCopiesOnceAfterADamagedLoad)
{
    writeFile("eq.dat", "damaged");
    kv::DamagedFileKeeper keeper(pair());
    EXPECT_TRUE(keeper.keepBeforeSave());
    EXPECT_FALSE(exists("eq.dat.bad")) << "a whole load keeps no copy";

    keeper.setLoaded(true);
    EXPECT_TRUE(keeper.keepBeforeSave());
    EXPECT_EQ("damaged", readFile("eq.dat.bad"));
    EXPECT_EQ(std::vector<std::string>{path("eq.dat.bad")}, keeper.copies());
    EXPECT_FALSE(keeper.damaged());

    writeFile("eq.dat", "saved whole");
    EXPECT_TRUE(keeper.keepBeforeSave());
    EXPECT_FALSE(exists("eq.dat.bad.2")) << "the files the save wrote are whole";
}

// A set is kept together or not at all. One of its files cannot be kept: its folder takes no new name
// (first or last in the set), or it lies on another file system and its copy meets the child's file
// size limit. The names made for the files before it are taken back.
TEST_F(DamagedFileKeeperTest, AFileThatCannotBeKeptStopsTheSaveAndStaysDamaged)
{
    writeFile("eq.dat", std::string(4096, 'x'));
    writeFile("locked/eqinfo.dat", "info");
    ASSERT_EQ(0, ::chmod(path("locked").c_str(), 0555));
    struct Case {
        const char *name;
        std::vector<std::string> set;
        bool needsOtherFileSystem = false;
    };
    const std::string elsewhere = otherFileSystemFile("large.dat", std::string(4096, 'x'));
    if (!elsewhere.empty()) {
        ASSERT_EQ(0, ::symlink(elsewhere.c_str(), path("linked.dat").c_str()));
    }
    const Case cases[] = {
        {"the first file's folder takes no name", {path("locked/eqinfo.dat"), path("eq.dat")}},
        {"the last file's folder takes no name", {path("eq.dat"), path("locked/eqinfo.dat")}},
        {"the last file's copy fails", {path("eq.dat"), path("linked.dat")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOtherFileSystem && elsewhere.empty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": no other file system to copy from\n";
            continue;
        }
        const int result = kvtest::runInChild(
            [&c]() {
                kv::DamagedFileKeeper keeper(c.set);
                keeper.setLoaded(true);
                if (keeper.keepBeforeSave())
                    return 1;
                if (keeper.error().empty() || !keeper.damaged())
                    return 2;
                return 0;
            },
            {1000, true});
        EXPECT_EQ(0, result);
        EXPECT_FALSE(exists("eq.dat.bad")) << "the set lands together or not at all";
        EXPECT_FALSE(exists("linked.dat.bad"));
        EXPECT_FALSE(exists("locked/eqinfo.dat.bad"));
        EXPECT_EQ(elsewhere.empty() ? 2 : 3, names().size()) << names().join(' ').toStdString();
    }
    ::chmod(path("locked").c_str(), 0755);
    if (!elsewhere.empty())
        ::unlink(elsewhere.c_str());
}

// Keeping a file costs nothing however large it is: a sparse eq.dat of 2 GiB is kept at once, under a
// second name for the same file, and after the save replaced eq.dat the old one is still there whole.
TEST_F(DamagedFileKeeperTest, AHugeFileIsKeptAtNoCost)
{
    writeSparse(path("eq.dat"), "\"A-100\",12\r\n", 2ull << 30, "tail");
    writeFile("eqinfo.dat", "info");
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> copies;
    std::string error;
    ASSERT_TRUE(kv::keepFilesBeside(pair(), &copies, &error)) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(inodeOf(path("eq.dat")), inodeOf(path("eq.dat.bad")));
    EXPECT_EQ(inodeOf(path("eqinfo.dat")), inodeOf(path("eqinfo.dat.bad")));

    ASSERT_TRUE(kv::writeFileAtomically(path("eq.dat"), "\"NEW\",1\r\n"));
    EXPECT_EQ("\"NEW\",1\r\n", readFile("eq.dat"));
    expectSparse(path("eq.dat.bad"), "\"A-100\",12\r\n", 2ull << 30, "tail");
}

// A data file that is a link to a file in another folder: what is kept is the file it names, and it
// keeps that file's bytes after the save replaced the file through the link.
TEST_F(DamagedFileKeeperTest, ADataFileThatIsALinkKeepsTheFileItNames)
{
    writeFile("elsewhere/eq.dat", "old list");
    ASSERT_EQ(0, ::symlink(path("elsewhere/eq.dat").c_str(), path("eq.dat").c_str()));
    kv::DamagedFileKeeper keeper(pair());
    keeper.setLoaded(true);
    ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
    ASSERT_TRUE(kv::writeFileAtomically(path("eq.dat"), "new list"));

    EXPECT_EQ("new list", readFile("elsewhere/eq.dat"));
    struct stat st {};
    ASSERT_EQ(0, ::lstat(path("eq.dat.bad").c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the file is kept, not the link";
    EXPECT_EQ("old list", readFile("eq.dat.bad"));
}

// Where no second name can be made (the file named by the data file's link lies on another file
// system), the bytes are copied, and the holes of a sparse file stay holes: the copy of 2 GiB takes
// no room and no time.
TEST_F(DamagedFileKeeperTest, ACopyKeepsTheHolesOfASparseFile)
{
    const std::string elsewhere = otherFileSystemFile("eq.dat", "");
    if (elsewhere.empty())
        GTEST_SKIP() << "no other file system to keep a file from";
    writeSparse(elsewhere, "\"A-100\",12\r\n", 2ull << 30, "tail");
    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), path("eq.dat").c_str()));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> copies;
    std::string error;
    const bool kept = kv::keepFilesBeside(pair(), &copies, &error);
    const auto took = std::chrono::steady_clock::now() - start;
    ::unlink(elsewhere.c_str());
    ASSERT_TRUE(kept) << error;
    EXPECT_LT(took, std::chrono::milliseconds(500));
    EXPECT_EQ(std::vector<std::string>{path("eq.dat.bad")}, copies);
    expectSparse(path("eq.dat.bad"), "\"A-100\",12\r\n", 2ull << 30, "tail");
    struct stat st {};
    ASSERT_EQ(0, ::stat(path("eq.dat.bad").c_str(), &st));
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the holes take no room";
    EXPECT_EQ(2, names().size()) << names().join(' ').toStdString();
}

// A link whose file cannot be reached (a share not mounted yet, a loop) holds nothing to keep: it is
// skipped, and the save then writes through it or fails with its own box.
TEST_F(DamagedFileKeeperTest, ALinkWhoseFileCannotBeReachedIsSkipped)
{
    writeFile("eq.dat", "eq");
    ASSERT_EQ(0, ::symlink("unmounted/eqinfo.dat", path("eqinfo.dat").c_str()));
    ASSERT_EQ(0, ::symlink("loop b.dat", path("loop a.dat").c_str()));
    ASSERT_EQ(0, ::symlink("loop a.dat", path("loop b.dat").c_str()));
    std::vector<std::string> copies;
    std::string error;
    ASSERT_TRUE(kv::keepFilesBeside({path("eq.dat"), path("eqinfo.dat"), path("loop a.dat")}, &copies, &error))
        << error;
    EXPECT_EQ(std::vector<std::string>{path("eq.dat.bad")}, copies);
    EXPECT_EQ((QStringList {"eq.dat", "eq.dat.bad", "eqinfo.dat", "loop a.dat", "loop b.dat"}), names());
}

// A save refused after the keep (a file this user may not write, eq.dat a link to /dev/null) takes
// its copies back, however often it is tried; the files still count as damaged, so the save that
// goes ahead at last keeps them first, under the first name.
TEST_F(DamagedFileKeeperTest, ARefusedSaveTakesItsCopiesBack)
{
    writeFile("eq.dat", "damaged");
    writeFile("eqinfo.dat", "info");
    kv::DamagedFileKeeper keeper(pair());
    keeper.setLoaded(true);
    for (int refused = 1; refused <= 3; ++refused) {
        SCOPED_TRACE("refused save " + std::to_string(refused));
        ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
        EXPECT_EQ((std::vector<std::string>{path("eq.dat.bad"), path("eqinfo.dat.bad")}), keeper.copies());
        keeper.saveFailed();
        EXPECT_EQ((QStringList {"eq.dat", "eqinfo.dat"}), names());
        EXPECT_TRUE(keeper.copies().empty());
        EXPECT_TRUE(keeper.damaged());
    }

    ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
    ASSERT_TRUE(kv::writeFileAtomically(path("eq.dat"), "saved"));
    ASSERT_TRUE(kv::writeFileAtomically(path("eqinfo.dat"), "saved"));
    EXPECT_EQ("damaged", readFile("eq.dat.bad"));
    EXPECT_EQ("info", readFile("eqinfo.dat.bad"));
    keeper.saveFailed();
    keeper.saveFailed();
    EXPECT_EQ("damaged", readFile("eq.dat.bad")) << "a copy of a file the save replaced is never taken back";

    // A keeper of whole files keeps nothing, and a failed save changes that in no way.
    kv::DamagedFileKeeper whole(pair());
    ASSERT_TRUE(whole.keepBeforeSave());
    whole.saveFailed();
    EXPECT_FALSE(whole.damaged());
    EXPECT_EQ(4, names().size()) << names().join(' ').toStdString();
}

// A copy is taken back only while the whole set stands as it was kept: once a file of the set was
// replaced or written (a save that landed in part, another program), the copies may be all that is
// left of it, and the set keeps them together.
TEST_F(DamagedFileKeeperTest, ACopyStaysOnceAFileOfTheSetChanged)
{
    const struct {
        const char *name;
        std::function<void()> change;
        bool takenBack;
    } cases[] = {
        {"nothing changed", [] {}, true},
        {"eq.dat replaced, eqinfo.dat not",
         [this] { ASSERT_TRUE(kv::writeFileAtomically(path("eq.dat"), "saved")); }, false},
        {"eqinfo.dat written where it stands",
         [this] {
             const int fd = ::open(path("eqinfo.dat").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(1, ::write(fd, "+", 1));
             ::close(fd);
         },
         false},
        {"eq.dat gone", [this] { ASSERT_EQ(0, ::unlink(path("eq.dat").c_str())); }, false},
        {"a copy replaced",
         [this] { ASSERT_TRUE(kv::writeFileAtomically(path("eqinfo.dat.bad"), "other")); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(dir())).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir()));
        writeFile("eq.dat", "damaged");
        writeFile("eqinfo.dat", "info");
        kv::DamagedFileKeeper keeper(pair());
        keeper.setLoaded(true);
        ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
        c.change();
        keeper.saveFailed();
        EXPECT_TRUE(keeper.damaged());
        EXPECT_EQ(!c.takenBack, exists("eq.dat.bad"));
        EXPECT_EQ(!c.takenBack, exists("eqinfo.dat.bad"));
        if (!c.takenBack) {
            EXPECT_EQ("damaged", readFile("eq.dat.bad"));
        }
    }
}

// A file on another file system is kept as a copy of its bytes: the copy is taken back while the file
// stands as it was copied, and stays once the save replaced it through the link.
TEST_F(DamagedFileKeeperTest, AByteCopyIsTakenBackOnlyWhileItsFileStandsAsCopied)
{
    const std::string elsewhere = otherFileSystemFile("eq.dat", "damaged");
    if (elsewhere.empty())
        GTEST_SKIP() << "no other file system to keep a file from";
    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), path("eq.dat").c_str()));
    kv::DamagedFileKeeper keeper(pair());
    keeper.setLoaded(true);
    ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
    EXPECT_EQ("damaged", readFile("eq.dat.bad"));
    keeper.saveFailed();
    EXPECT_FALSE(exists("eq.dat.bad")) << "nothing was replaced";

    ASSERT_TRUE(keeper.keepBeforeSave()) << keeper.error();
    const bool replaced = kv::writeFileAtomically(path("eq.dat"), "saved");
    keeper.saveFailed();
    ::unlink(elsewhere.c_str());
    ASSERT_TRUE(replaced);
    EXPECT_EQ("damaged", readFile("eq.dat.bad")) << "the only copy of what the save replaced";
}

} // namespace
