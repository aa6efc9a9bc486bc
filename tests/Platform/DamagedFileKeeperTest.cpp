// Copies kept of files that loaded damaged: one set under one number, older copies never replaced,
// the copy made once, and a failed copy that stops the save.

#include "Platform/DamagedFileKeeper.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>

namespace {

class DamagedFileKeeperTest : public kvtest::TempDirTest {
protected:
    QStringList names() const
    {
        return QDir(QString::fromStdString(dir()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::vector<std::string> pair() const { return {path("eq.dat"), path("eqinfo.dat")}; }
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

// The copy that cannot be written (over the child's file size limit) comes first or last in the set:
// either way no copy of the set lands.
TEST_F(DamagedFileKeeperTest, AFailedCopyStopsTheSaveAndStaysDamaged)
{
    const std::string large(4096, 'x');
    for (const bool largeFirst : {true, false}) {
        SCOPED_TRACE(largeFirst ? "eq.dat too large" : "eqinfo.dat too large");
        writeFile("eq.dat", largeFirst ? large : "small");
        writeFile("eqinfo.dat", largeFirst ? "small" : large);
        const int result = kvtest::runInChild(
            [this]() {
                kv::DamagedFileKeeper keeper(pair());
                keeper.setLoaded(true);
                if (keeper.keepBeforeSave())
                    return 1;
                if (keeper.error().empty() || !keeper.damaged())
                    return 2;
                return 0;
            },
            {1000, false});
        EXPECT_EQ(0, result);
        EXPECT_FALSE(exists("eq.dat.bad"));
        EXPECT_FALSE(exists("eqinfo.dat.bad")) << "the set lands together or not at all";
        EXPECT_EQ(2, names().size()) << names().join(' ').toStdString();
    }
}

} // namespace
