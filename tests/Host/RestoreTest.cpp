// Restoring backups that carry more than the data files: archives built here the way an attacker
// would build them, restored through the dialog and through the host record's routine.

#include "Host/Backup.h"
#include "Host/BackupList.h"
#include "Host/BackupRestore.h"
#include "Host/TBackupRestoreForm.h"
#include "Platform/MessageBox.h"
#include "Platform/Process.h"
#include "Platform/TIniFile.h"
#include "tests/Host/BackupFixture.h"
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
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using hosttest::restoreThroughTheDialog;

const char *const kStamp = "13-12-2026.14-05-09";
const char *const kArchive = "Data/13-12-2026.14-05-09.backup.zip";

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

// The archive as a streaming archiver writes it: each local header leaves the sizes to a descriptor
// after the data, and the central directory claims claimedSize as the unpacked size of every entry. The
// archiver lists the claimed size and still unpacks all the data.
std::string withClaimedSizes(std::string zip, uint32_t claimedSize)
{
    const auto get16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(zip[at]) | static_cast<uint8_t>(zip[at + 1]) << 8);
    };
    const auto get32 = [&](size_t at) { return get16(at) | get16(at + 2) << 16; };
    const auto set16 = [&](size_t at, uint32_t v) {
        zip[at] = static_cast<char>(v & 0xFF);
        zip[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    const auto set32 = [&](size_t at, uint32_t v) {
        set16(at, v & 0xFFFF);
        set16(at + 2, v >> 16);
    };
    const size_t end = zip.size() - 22; // the end record, without an archive comment
    EXPECT_EQ(0x06054b50u, get32(end));
    size_t at = get32(end + 16);
    for (uint32_t i = 0, count = get16(end + 10); i < count; ++i) {
        EXPECT_EQ(0x02014b50u, get32(at));
        const size_t local = get32(at + 42);
        set16(local + 6, get16(local + 6) | 8); // sizes in a descriptor
        for (const size_t field : {14, 18, 22})  // CRC, packed and unpacked size
            set32(local + field, 0);
        set16(at + 8, get16(at + 8) | 8);
        set32(at + 24, claimedSize);
        at += 46 + get16(at + 28) + get16(at + 30) + get16(at + 32);
    }
    return zip;
}

// The test's standard input replaced by a pipe that stays open and never gets data, as a terminal
// nobody types into: a program that inherited it and asked for a password would wait for an answer.
// After timeout the pipe is closed, so that such a wait ends, and the test fails on its time instead
// of hanging.
class OpenStandardInput {
public:
    explicit OpenStandardInput(std::chrono::seconds timeout)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        reader_ = fds[0];
        writer_ = fds[1];
        saved_ = ::dup(STDIN_FILENO);
        ::dup2(reader_, STDIN_FILENO); // without close-on-exec: every program started now inherits it
        watchdog_ = std::thread([this, timeout] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_.wait_for(lock, timeout, [this] { return finished_; }))
                closeWriter();
        });
    }
    ~OpenStandardInput()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            closeWriter();
        }
        done_.notify_all();
        if (watchdog_.joinable())
            watchdog_.join();
        if (saved_ >= 0) {
            ::dup2(saved_, STDIN_FILENO);
            ::close(saved_);
        }
        if (reader_ >= 0)
            ::close(reader_);
    }
    OpenStandardInput(const OpenStandardInput &) = delete;
    OpenStandardInput &operator=(const OpenStandardInput &) = delete;

private:
    void closeWriter()
    {
        if (writer_ >= 0)
            ::close(writer_);
        writer_ = -1;
    }

    int reader_ = -1;
    int writer_ = -1;
    int saved_ = -1;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watchdog_;
};

class RestoreTest : public hosttest::BackupFolderTest {
protected:
    void SetUp() override
    {
        BackupFolderTest::SetUp();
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
        std::string ignored;
        return kv::runProcess(program, args, ignored, staging);
    }

    // The start of a file, enough to tell a data file from a large restored one without printing the
    // large one.
    std::string head(const std::string &relative) const { return readFile(relative).substr(0, 64); }

    bool isLink(const std::string &relative) const { return QFileInfo(QString::fromStdString(path(relative))).isSymLink(); }

    // Nothing of the restore's own folder is left behind.
    void expectNoScratchFolder() const { hosttest::expectNoScratchFolders(dir()); }

    // The archive the archiver makes of files of zeros, each of the given size, written sparse so that
    // they cost no disk: a few kilobytes for each that unpack to the full size.
    std::string zerosArchive(const std::vector<std::pair<std::string, uint64_t>> &files)
    {
        QDir(QString::fromStdString(path("zeros"))).removeRecursively();
        std::vector<std::string> args = {"a", "-tzip", "-mx1", path("zeros.zip")};
        for (const auto &[name, size] : files) {
            writeFile("zeros/" + name, "");
            std::filesystem::resize_file(path("zeros/" + name), size);
            args.push_back(name);
        }
        QFile::remove(QString::fromStdString(path("zeros.zip")));
        EXPECT_EQ(0, runIn("zeros", "7za", args));
        return readFile("zeros.zip");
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

TEST_F(RestoreTest, LinkToASiblingDataFileIsLeftOut)
{
    // A relative link keeps its target when extracted, and that target is a regular file right beside
    // it: only the link itself may decide.
    ZipWriter zip;
    zip.addFile("Data/eq.dat", "restored eq");
    zip.addLink("Data/mit.dat", "eq.dat");
    writeFile(kArchive, zip.bytes());
    const RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("", outcome.failure);
    EXPECT_EQ(1, outcome.leftOut);
    EXPECT_FALSE(isLink("Data/mit.dat"));
    EXPECT_EQ("current mit", readFile("Data/mit.dat"));
    EXPECT_EQ("restored eq", readFile("Data/eq.dat"));
    expectNoScratchFolder();
}

// A data file that is a link to a file elsewhere is restored as it is saved: through the link, which
// stays. What a save would refuse (a link to something that is no file) fails the restore, and then no
// data file is changed.
TEST_F(RestoreTest, ALinkAtTheTargetIsWrittenThroughAndKept)
{
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/eq.dat"))));
    std::filesystem::create_symlink(victim, path("Data/eq.dat"));
    ZipWriter zip;
    zip.addFile("Data/eq.dat", "restored eq");
    zip.addFile("Data/mit.dat", "restored mit");
    writeFile(kArchive, zip.bytes());
    RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("", outcome.failure);
    EXPECT_TRUE(isLink("Data/eq.dat"));
    EXPECT_EQ("restored eq", readOutside("victim"));
    EXPECT_EQ("restored mit", readFile("Data/mit.dat"));

    writeOutside("victim", "current eq");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/mit.dat"))));
    std::filesystem::create_symlink("/dev/null", path("Data/mit.dat"));
    outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("The file Data/mit.dat could not be restored.\nKV480pc data was not restored.", outcome.failure);
    std::error_code ec;
    EXPECT_EQ("/dev/null", std::filesystem::read_symlink(path("Data/mit.dat"), ec).string());
    EXPECT_EQ("current eq", readOutside("victim")) << "the restored files land together or not at all";
    expectNoScratchFolder();
}

TEST_F(RestoreTest, HeaderEncryptedArchiveFailsAtOnce)
{
    writeFile("stage/Data/mit.dat", "secret mit");
    ASSERT_EQ(0, runIn("stage", "7za", {"a", "-t7z", "-psecret", "-mhe=on", path(kArchive), "Data/mit.dat"}));
    // kv480pc may well run with an open standard input (started from a terminal); the archiver must not
    // take it to ask for the password.
    OpenStandardInput terminal(std::chrono::seconds(20));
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

const char *const kNotRestored = "\nKV480pc data was not restored.";

// Small archives that unpack to more than a limit allows: refused from their listing before anything
// is extracted, or, when the listing claims a few bytes, measured as they are unpacked. The total is
// tried against limits of a few megabytes, so that it needs no large files.
TEST_F(RestoreTest, ArchivesOverALimitAreRefusedListedOrUnpacked)
{
    const std::string overFileLimit = zerosArchive({{"Data/mit.dat", kRestoreLimits.fileBytes + 1}});
    ASSERT_LT(overFileLimit.size(), 1u << 20);
    const RestoreLimits small {1u << 20, 2u << 20};
    const std::string overTotal =
        zerosArchive({{"Data/mit.dat", 1u << 20}, {"Data/eq.dat", 1u << 20}, {"Data/A.in", 4096}});
    struct Case {
        const char *name;
        std::string archive;
        RestoreLimits limits;
        std::string failure;
    } cases[] = {
        {"file listed", overFileLimit, kRestoreLimits,
         "The backup archive lists Data/mit.dat with more than 64 MB, the most a restored file may hold."},
        {"file unpacked", withClaimedSizes(overFileLimit, 100), kRestoreLimits,
         "Data/mit.dat of the backup archive unpacked to more than 64 MB, the most a restored file may hold."},
        {"total listed", overTotal, small, "The backup archive lists more than 2 MB, the most a restore may write."},
        {"total unpacked", withClaimedSizes(overTotal, 100), small,
         "The files of the backup archive unpacked to more than 2 MB, the most a restore may write."},
        // Five files of 60 MB each, as the listing claims: each within the file limit, together over
        // the total.
        {"total listed, the program's limits",
         withClaimedSizes(zerosArchive({{"Data/mit.dat", 16}, {"Data/eq.dat", 16}, {"Data/A.in", 16},
                                        {"Data/P.in", 16}, {"Data/x.dat", 16}}),
                          60u << 20),
         kRestoreLimits, "The backup archive lists more than 256 MB, the most a restore may write."},
    };
    for (const Case &c : cases) {
        writeFile(kArchive, c.archive);
        EXPECT_EQ(c.failure + kNotRestored, restoreArchive(path(kArchive), c.limits).failure) << c.name;
        EXPECT_EQ("current mit", head("Data/mit.dat")) << c.name;
        EXPECT_EQ("current eq", head("Data/eq.dat")) << c.name;
        EXPECT_FALSE(exists("Data/A.in")) << c.name;
        expectNoScratchFolder();
    }

    writeFile(kArchive, overFileLimit);
    restoreThroughTheDialog(cases[0].failure + kNotRestored, "Error restoring backup", kv::MB_ICONSTOP);
    EXPECT_EQ("current mit", head("Data/mit.dat"));

    writeFile(kArchive, zerosArchive({{"Data/mit.dat", 1u << 20}, {"Data/eq.dat", 1u << 20}}));
    EXPECT_EQ("", restoreArchive(path(kArchive), small).failure) << "both limits reached, none passed";
    EXPECT_TRUE(readFile("Data/mit.dat") == std::string(1u << 20, '\0'));
}

// An archiver that is still at work once a file has passed the limit is stopped there and then: the
// restore neither waits for it nor leaves it writing. The stand-in writes its one file in pieces of
// 64 KB with a pause after each, 200 pieces in all, and notes how many it wrote; the limit is passed
// at the seventeenth. Like the real archiver it keeps its file open, so that it could go on writing
// after the restore has removed its folder.
TEST_F(RestoreTest, ArchiverStillWritingPastALimitIsStopped)
{
    const int pieces = 200;
    const std::string written = outside.path().toStdString() + "/pieces written";
    const std::string pid = outside.path().toStdString() + "/archiver pid";
    hosttest::wrapArchiver(dir(), "x",
                           "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                           "echo $$ > '" + pid + "'\n"
                           "mkdir -p \"$out/Data\" && exec 3>> \"$out/Data/mit.dat\" || exit 2\n"
                           "i=0\n"
                           "while [ $i -lt " + std::to_string(pieces) + " ]; do\n"
                           "  head -c 65536 /dev/zero >&3 || exit 2\n"
                           "  i=$((i + 1)); echo $i > '" + written + ".new' && mv '" + written + ".new' '" + written + "'\n"
                           "  sleep 0.01\n"
                           "done");
    writeFile(kArchive, withClaimedSizes(zerosArchive({{"Data/mit.dat", 16}}), 100));
    EXPECT_EQ(std::string("Data/mit.dat of the backup archive unpacked to more than 1 MB, the most a restored file may "
                          "hold.")
                  + kNotRestored,
              restoreArchive(path(kArchive), {1u << 20, 2u << 20}).failure);
    const pid_t archiver = static_cast<pid_t>(std::stol("0" + readOutside("archiver pid")));
    ASSERT_GT(archiver, 0);
    const bool stillRunning = ::kill(archiver, 0) == 0;
    EXPECT_FALSE(stillRunning) << "the archiver is left writing";
    // What it wrote, a while later: the limit and what the pause between two measures lets through,
    // nowhere near the whole. (The seventeenth piece may be stopped before it is noted.)
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const int piecesWritten = std::stoi("0" + readOutside("pieces written"));
    EXPECT_GE(piecesWritten, 16);
    EXPECT_LE(piecesWritten, 24) << "64 KB pieces";
    if (stillRunning)
        ::kill(archiver, SIGKILL);
    EXPECT_EQ("current mit", head("Data/mit.dat"));
    expectNoScratchFolder();
}

} // namespace
