// Every data file of the instruction data, and the ini files, keep their previous content whole when
// a new one cannot be written, and the writer says so with its own failure code.

#include "INSTR/Categories.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"

#include "Platform/TIniFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A previous file larger than the size limit below, so that a writer that truncates the target in
// place changes it whatever it manages to write.
const std::string OldBytes = std::string(3000, 'o') + "\r\n";
constexpr std::uint64_t SizeLimit = 1024;

std::vector<TInstr> fullTable()
{
    std::vector<TInstr> table(MasterTableSize);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].set(static_cast<char>('A' + i % 26), 'P', "a parameter text of forty-one characters.");
    return table;
}

TcategoryMap describedLetters()
{
    TcategoryMap store;
    for (char c = 'A'; c <= 'Z'; ++c)
        store[c] = "a description long enough to pass the size limit";
    return store;
}

int writeSequences(const std::string &path)
{
    TautosequenceFile file;
    file.records.resize(20);
    for (TautosequenceFileStorage &record : file.records)
        record.steps.assign(24, 1);
    return file.write(path);
}

int writeIni(const std::string &path)
{
    kv::TIniFile ini(path);
    return ini.WriteString("CONFIG", "BackgroundImage", std::string(2000, 'x')) ? 0 : -1;
}

struct Writer {
    const char *file;
    std::function<int(const std::string &)> write;
    int failure; // the writer's code for a write that came back short
};

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> table = {
        {"mit.dat", [](const std::string &p) { return writeInstructionFile(fullTable(), p); }, -2},
        {"catdes.dat", [](const std::string &p) { return writeCategoryFile(describedLetters(), p); }, -1},
        {"inspection.asq", writeSequences, -3},
        {"instList.csv", [](const std::string &p) { return exportInstructionsCsv(fullTable(), p); }, -1},
        {"KV480pc.ini", writeIni, -1},
        {"backup.ini", writeIni, -1},
    };
    return table;
}

class DataFileWrite : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        for (const Writer &w : writers())
            writeFile(std::string("Data/") + w.file, OldBytes);
    }
    void TearDown() override
    {
        ::chmod(path("Data").c_str(), 0755);
        TempDirTest::TearDown();
    }

    void expectEveryOldFileWhole() const
    {
        QStringList names;
        for (const Writer &w : writers()) {
            names << w.file;
            const std::string now = readFile(std::string("Data/") + w.file);
            EXPECT_TRUE(now == OldBytes) << w.file << " now holds " << now.size() << " other bytes";
        }
        names.sort();
        const QStringList found = QDir(QString::fromStdString(path("Data")))
                                      .entryList(QDir::Files | QDir::Hidden, QDir::Name);
        EXPECT_EQ(names, found) << "no temporary file is left behind";
    }
};

TEST_F(DataFileWrite, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile)
{
    for (const Writer &w : writers()) {
        const std::string target = path(std::string("Data/") + w.file);
        EXPECT_EQ(w.failure, kvtest::runInChild([&] { return w.write(target); }, {SizeLimit, false})) << w.file;
    }
    expectEveryOldFileWhole();
}

TEST_F(DataFileWrite, AReadOnlyFolderFailsTheOpenAndKeepsTheOldFile)
{
    ASSERT_EQ(0, ::chmod(path("Data").c_str(), 0555));
    for (const Writer &w : writers()) {
        const std::string target = path(std::string("Data/") + w.file);
        // Every writer's code for a file that cannot be created is -1 (false for the ini files).
        EXPECT_EQ(-1, kvtest::runInChild([&] { return w.write(target); }, {0, true})) << w.file;
    }
    expectEveryOldFileWhole();
}

// A device under a file's name (a link to /dev/null would swallow every byte, /dev/full refuse them)
// is no file to write: each writer fails as for a file it cannot create, and nothing is written.
TEST_F(DataFileWrite, ADeviceIsAFileThatCannotBeCreated)
{
    for (const char *device : {"/dev/null", "/dev/full"}) {
        for (const Writer &w : writers()) {
            const std::string target = path(std::string("Data/") + w.file);
            ASSERT_TRUE(QFile::remove(QString::fromStdString(target)));
            ASSERT_TRUE(QFile::link(device, QString::fromStdString(target)));
            EXPECT_EQ(-1, w.write(target)) << w.file << " as a link to " << device;
            EXPECT_EQ(device, QFile::symLinkTarget(QString::fromStdString(target)).toStdString()) << w.file;
            ASSERT_TRUE(QFile::remove(QString::fromStdString(target)));
            writeFile(std::string("Data/") + w.file, OldBytes);
        }
    }
    expectEveryOldFileWhole();
}

TEST_F(DataFileWrite, AnUnlimitedWriteReplacesTheOldFile)
{
    for (const Writer &w : writers()) {
        const std::string target = std::string("Data/") + w.file;
        EXPECT_EQ(0, kvtest::runInChild([&] { return w.write(path(target)); }, {})) << w.file;
        EXPECT_NE(OldBytes, readFile(target)) << w.file;
        EXPECT_GT(readFile(target).size(), SizeLimit) << w.file << ": the limit above must cut it";
    }
}

} // namespace
