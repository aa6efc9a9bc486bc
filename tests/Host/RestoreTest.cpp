// Restoring backups that carry more than the data files: archives built here the way an attacker
// would build them, restored through the dialog and through the host record's routine.

#include "Host/Backup.h"
#include "Host/BackupRestore.h"
#include "Host/TBackupRestoreForm.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Platform/TIniFile.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char *const kStamp = "13-12-2026.14-05-09";
const char *const kArchive = "Data/13-12-2026.14-05-09.backup.zip";
const char *const kAsk = "Restore will overwrite current data.\nAre you sure you want to continue?";

// A ZIP archive written byte by byte, so that a test can give it what no archiver would make: the same
// name twice, a link under a data file's name.
class ZipWriter {
public:
    void addFile(const std::string &name, const std::string &data) { add(name, data, 0100644); }
    // A link entry of a Unix archiver: the data are the link's target.
    void addLink(const std::string &name, const std::string &target) { add(name, target, 0120777); }

    std::string bytes() const
    {
        std::string out = local_;
        const uint32_t directoryAt = static_cast<uint32_t>(out.size());
        out += central_;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, count_);
        put16(out, count_);
        put32(out, static_cast<uint32_t>(central_.size()));
        put32(out, directoryAt);
        put16(out, 0);
        return out;
    }

private:
    static void put16(std::string &s, uint32_t v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    static void put32(std::string &s, uint32_t v)
    {
        put16(s, v & 0xFFFF);
        put16(s, v >> 16);
    }
    static uint32_t crc32(const std::string &data)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char c : data) {
            crc ^= static_cast<unsigned char>(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    void add(const std::string &name, const std::string &data, uint32_t mode)
    {
        const uint32_t at = static_cast<uint32_t>(local_.size());
        const uint32_t crc = crc32(data);
        const auto common = [&](std::string &s) {
            put16(s, 10);     // version needed
            put16(s, 0);      // flags
            put16(s, 0);      // stored
            put16(s, 0);      // time
            put16(s, 0x0021); // date 1980-01-01
            put32(s, crc);
            put32(s, static_cast<uint32_t>(data.size()));
            put32(s, static_cast<uint32_t>(data.size()));
            put16(s, static_cast<uint32_t>(name.size()));
            put16(s, 0); // extra
        };
        put32(local_, 0x04034b50);
        common(local_);
        local_ += name + data;

        put32(central_, 0x02014b50);
        put16(central_, (3u << 8) | 10u); // made by a Unix archiver: the mode is in the attributes
        common(central_);
        put16(central_, 0); // comment
        put16(central_, 0); // disk
        put16(central_, 0); // internal attributes
        put32(central_, mode << 16);
        put32(central_, at);
        central_ += name;
        ++count_;
    }

    std::string local_;
    std::string central_;
    uint32_t count_ = 0;
};

class RestoreTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("Data/backuplist.txt", hosttest::shippedBackupList());
        writeFile("Data/mit.dat", "current mit");
        writeFile("Data/eq.dat", "current eq");
        ASSERT_TRUE(outside.isValid());
        victim = outside.path().toStdString() + "/victim";
        writeOutside("victim", "untouched");
        kv::TIniFile(path("backup.ini")).WriteString("KV480pc", std::string(kStamp) + " crafted",
                                                     std::string(kStamp) + ".backup.zip");
    }

    void writeOutside(const std::string &name, const std::string &bytes)
    {
        QFile f(outside.path() + "/" + QString::fromStdString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string readOutside(const std::string &name) const
    {
        QFile f(outside.path() + "/" + QString::fromStdString(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // Runs a program in a staging folder below the test folder (never the program directory itself).
    int runIn(const std::string &folder, const std::string &program, const std::vector<std::string> &args)
    {
        const std::string staging = path(folder);
        QDir().mkpath(QString::fromStdString(staging));
        char previous[4096];
        if (!::getcwd(previous, sizeof previous) || ::chdir(staging.c_str()) != 0)
            return -1;
        std::string ignored;
        const int status = kv::runProcess(program, args, ignored);
        (void)::chdir(previous);
        return status;
    }

    // The dialog's Restore on the one registered backup, answered Yes; then the box the restore ends
    // with.
    void restoreThroughTheDialog(const std::string &text, const std::string &caption, unsigned icon)
    {
        TBackupRestoreForm form;
        ASSERT_EQ(1, form.ListBoxFiles->count());
        form.ListBoxFiles->setCurrentRow(0);
        kvtest::MessageBoxScript boxes;
        boxes.expect(kAsk, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDYES).expect(text, caption, icon);
        form.BtnRestore->click();
    }

    bool isLink(const std::string &relative) const { return QFileInfo(QString::fromStdString(path(relative))).isSymLink(); }

    // Nothing of the restore's own folder is left behind.
    void expectNoScratchFolder() const
    {
        EXPECT_TRUE(QDir(QString::fromStdString(dir())).entryList({".restore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

public:
    // The archives of the link cases.
    void zipWithAFileThenALink()
    {
        ZipWriter zip;
        zip.addFile("Data/mit.dat", "first as a file");
        zip.addLink("Data/mit.dat", victim);
        zip.addFile("Data/eq.dat", "restored eq");
        writeFile(kArchive, zip.bytes());
    }

    void tarWithAFileThenALink()
    {
        QDir(QString::fromStdString(path("stage"))).removeRecursively();
        writeFile("stage/Data/mit.dat", "first as a file");
        writeFile("stage/Data/eq.dat", "restored eq");
        ASSERT_EQ(0, runIn("stage", "tar", {"cf", path(kArchive), "Data/mit.dat", "Data/eq.dat"}));
        ASSERT_TRUE(QFile::remove(QString::fromStdString(path("stage/Data/mit.dat"))));
        std::filesystem::create_symlink(victim, path("stage/Data/mit.dat"));
        ASSERT_EQ(0, runIn("stage", "tar", {"rf", path(kArchive), "Data/mit.dat"}));
    }

protected:
    QTemporaryDir outside;
    std::string victim;
};

std::string leftOutText(int n)
{
    return "KV480pc data was successfully restored.\n" + std::to_string(n)
           + " entries of the backup were left out: a restore writes only the data files named in backuplist.txt.";
}

TEST(BackupListTest, OnlyDataFilesTheListNamesAreRestored)
{
    const std::vector<std::string> list = {"Data/mit.dat", "Data/*.in", "Data/SaturixVero*.dat", "Data/usertester?.asq",
                                           "Plugins/*.so"};
    struct Case {
        const char *entry;
        bool restored;
    } cases[] = {
        {"Data/mit.dat", true},
        {"DATA/MIT.DAT", true}, // the list ignores case, as the archiver does
        {"data/P.in", true},
        {"Data/SaturixVero12.dat", true},
        {"Data/usertester3.asq", true},
        {"Data/mit.dat.sh", false},
        {"Data/sub/x.in", false},       // a '*' stays within one folder
        {"Data/../kv480pc", false},     // climbs out
        {"Data/./mit.dat", false},
        {"/Data/mit.dat", false},
        {"Plugins/x.so", false},        // only under Data, whatever the list says
        {"kv480pc", false},
        {"Data", false},
        {"Data/usertester10.asq", false},
        {"Data/*.in", false},           // a wildcard is not a name
        {"Data/mit.dat ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.restored, isListedDataFile(c.entry, list)) << c.entry;
}

TEST_F(RestoreTest, EntriesBeyondTheListedDataFilesAreLeftOutAndCounted)
{
    // An archive made by the archiver from a tree with a plug-in, a program and a file the list does
    // not name beside a data file.
    writeFile("stage/Data/mit.dat", "restored mit");
    writeFile("stage/Data/notlisted.bin", "x");
    writeFile("stage/Plugins/Injected.so", "ELF");
    writeFile("stage/kv480pc", "#!/bin/sh\n");
    ASSERT_EQ(0, runIn("stage", "7za", {"a", "-tzip", path(kArchive), "Data", "Plugins", "kv480pc"}));
    restoreThroughTheDialog(leftOutText(3), "Data restored", kv::MB_ICONINFORMATION);
    EXPECT_EQ("restored mit", readFile("Data/mit.dat"));
    EXPECT_EQ("current eq", readFile("Data/eq.dat"));
    EXPECT_FALSE(exists("Plugins/Injected.so"));
    EXPECT_FALSE(exists("Plugins"));
    EXPECT_FALSE(exists("kv480pc"));
    EXPECT_FALSE(exists("Data/notlisted.bin"));
    expectNoScratchFolder();
}

TEST_F(RestoreTest, OneEntryLeftOutIsNamedInTheSingular)
{
    ZipWriter zip;
    zip.addFile("Data/mit.dat", "restored mit");
    zip.addFile("Plugins/x.so", "ELF");
    writeFile(kArchive, zip.bytes());
    restoreThroughTheDialog("KV480pc data was successfully restored.\n1 entry of the backup was left out: a restore "
                            "writes only the data files named in backuplist.txt.",
                            "Data restored", kv::MB_ICONINFORMATION);
    EXPECT_EQ("restored mit", readFile("Data/mit.dat"));
    EXPECT_FALSE(exists("Plugins"));
}

// Links that reach the restore in ways the listing does not show: the same name first as a file, then
// as a link. Each archive holds a good data file too, so the restore goes ahead and only the two
// entries named Data/mit.dat are left out.
TEST_F(RestoreTest, LinksStoredUnderADataFileNameAreLeftOut)
{
    struct Case {
        const char *name;
        void (RestoreTest::*build)();
    } cases[] = {
        {"zip archive", &RestoreTest::zipWithAFileThenALink},
        // A tar archive lists no attributes at all: what its entries are shows only once extracted.
        {"tar archive under a backup name", &RestoreTest::tarWithAFileThenALink},
    };
    for (const Case &c : cases) {
        writeFile("Data/mit.dat", "current mit");
        writeFile("Data/eq.dat", "current eq");
        QFile::remove(QString::fromStdString(path(kArchive)));
        (this->*c.build)();
        const RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
        EXPECT_EQ("", outcome.failure) << c.name;
        EXPECT_EQ(2, outcome.leftOut) << c.name;
        EXPECT_EQ("current mit", readFile("Data/mit.dat")) << c.name;
        EXPECT_FALSE(isLink("Data/mit.dat")) << c.name;
        EXPECT_EQ("restored eq", readFile("Data/eq.dat")) << c.name;
        EXPECT_EQ("untouched", readOutside("victim")) << c.name;
        expectNoScratchFolder();
    }
}

TEST_F(RestoreTest, LinkedDataFolderInTheArchiveLeadsNowhere)
{
    // "Data" itself a link out of the program directory, then a data file below it.
    std::filesystem::create_directories(path("stage"));
    std::filesystem::create_symlink(outside.path().toStdString(), path("stage/Data"));
    ASSERT_EQ(0, runIn("stage", "tar", {"cf", path(kArchive), "Data"}));
    std::filesystem::remove(path("stage/Data"));
    writeFile("stage/Data/mit.dat", "restored mit");
    ASSERT_EQ(0, runIn("stage", "tar", {"rf", path(kArchive), "Data/mit.dat"}));
    const RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("", outcome.failure);
    EXPECT_EQ(1, outcome.leftOut);
    EXPECT_EQ("restored mit", readFile("Data/mit.dat"));
    EXPECT_FALSE(QFileInfo::exists(outside.path() + "/mit.dat"));
    EXPECT_FALSE(isLink("Data"));
}

TEST_F(RestoreTest, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/eq.dat"))));
    std::filesystem::create_symlink(victim, path("Data/eq.dat"));
    ZipWriter zip;
    zip.addFile("Data/eq.dat", "restored eq");
    writeFile(kArchive, zip.bytes());
    const RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("", outcome.failure);
    EXPECT_FALSE(isLink("Data/eq.dat"));
    EXPECT_EQ("restored eq", readFile("Data/eq.dat"));
    EXPECT_EQ("untouched", readOutside("victim"));
}

TEST_F(RestoreTest, HeaderEncryptedArchiveFailsAtOnce)
{
    writeFile("stage/Data/mit.dat", "secret mit");
    ASSERT_EQ(0, runIn("stage", "7za", {"a", "-t7z", "-psecret", "-mhe=on", path(kArchive), "Data/mit.dat"}));
    const auto started = std::chrono::steady_clock::now();
    restoreThroughTheDialog("The backup archive could not be read.\nKV480pc data was not restored.",
                            "Error restoring backup", kv::MB_ICONSTOP);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "the archiver must not wait for a password";
    EXPECT_EQ("current mit", readFile("Data/mit.dat"));
}

TEST_F(RestoreTest, ExtractionThatFailsAfterAGoodListingShowsTheErrorAndChangesNothing)
{
    // The listing reads only the archive's directory; a damaged file body fails only when extracted.
    ZipWriter zip;
    zip.addFile("Data/eq.dat", "restored eq");
    zip.addFile("Data/mit.dat", "restored mit");
    std::string bytes = zip.bytes();
    const size_t body = bytes.find("restored mit");
    ASSERT_NE(std::string::npos, body);
    bytes[body] = 'R';
    writeFile(kArchive, bytes);
    restoreThroughTheDialog("The archiver 7za ended with an error (status 2).\nKV480pc data was not restored.",
                            "Error restoring backup", kv::MB_ICONSTOP);
    EXPECT_EQ("current mit", readFile("Data/mit.dat"));
    EXPECT_EQ("current eq", readFile("Data/eq.dat")) << "nothing is moved before the archiver has succeeded";
    expectNoScratchFolder();
}

TEST_F(RestoreTest, ArchiveWithNothingToRestoreIsAnError)
{
    ZipWriter zip;
    zip.addFile("Plugins/x.so", "ELF");
    zip.addLink("Data/mit.dat", victim);
    writeFile(kArchive, zip.bytes());
    kvtest::MessageBoxScript boxes;
    boxes.expect("The backup archive holds no files that can be restored.\nKV480pc data was not restored.",
                 "Error restoring backup", kv::MB_ICONSTOP);
    restoreBackup("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("current mit", readFile("Data/mit.dat"));
    EXPECT_EQ("untouched", readOutside("victim"));
    expectNoScratchFolder();
}

} // namespace
