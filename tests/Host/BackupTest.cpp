#include "Host/ArchiveListing.h"
#include "Host/Backup.h"
#include "Host/BackupList.h"
#include "Host/BackupRestore.h"
#include "Host/HostRecords.h"
#include "Host/TBackupRestoreForm.h"
#include "Host/TBkupCommentsForm.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "tests/Host/BackupFixture.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

const char *const kNotFound = "One or more backup files were not found.";

std::string binaryContent(char seed)
{
    std::string bytes;
    for (int i = 0; i < 600; ++i)
        bytes.push_back(static_cast<char>((i * 7 + seed) & 0xFF));
    return bytes;
}

std::string currentDirectory()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" : std::string();
}

class BackupTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("Data/backuplist.txt", hosttest::shippedBackupList());
        writeFile("Data/mit.dat", binaryContent(1));
        writeFile("Data/eq.dat", binaryContent(2));
        writeFile("Data/inspection.asq", binaryContent(3));
        writeFile("Data/P.in", "P definitions\r\n");
    }

    // Leaves the program directory, as a plug-in might have done.
    void wander()
    {
        ASSERT_EQ(0, ::chdir(elsewhere.path().toLocal8Bit().constData()));
    }

    std::vector<std::string> registerKeys() const { return kv::TIniFile(path("backup.ini")).ReadSection("KV480pc"); }

    std::vector<std::string> listed(TBackupRestoreForm &form) const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form.ListBoxFiles->count(); ++i)
            lines.push_back(form.ListBoxFiles->item(i)->text().toStdString());
        return lines;
    }

    void registerBackup(const std::string &key, const std::string &value)
    {
        kv::TIniFile(path("backup.ini")).WriteString("KV480pc", key, value);
    }

    QTemporaryDir elsewhere;
};

TEST(BackupStampTest, StampAndListLineForms)
{
    const std::string stamp = makeBackupStamp();
    ASSERT_EQ(19u, stamp.size());
    EXPECT_TRUE(isBackupArchiveName(stamp + ".backup.zip"));
    EXPECT_EQ(QDateTime::currentDateTime().date(), backupKeyTime(stamp)->date());

    EXPECT_EQ("Dec 13, 2026 at 2:05:09 PM   first backup", backupListLine("13-12-2026.14-05-09 first backup"));
    EXPECT_EQ("Jan 01, 2027 at 12:00:00 AM  ", backupListLine("01-01-2027.00-00-00"));
    EXPECT_EQ("Jul 04, 2026 at 12:30:05 PM   ", backupListLine("04-07-2026.12-30-05 "));
    EXPECT_FALSE(backupListLine("first backup"));
    EXPECT_FALSE(backupListLine("32-12-2026.14-05-09 x"));
    EXPECT_FALSE(backupListLine("13-12-2026.25-05-09 x"));

    for (const char *bad : {" ", "", "../x", "DATA/13-12-2026.14-05-09.backup.zip", "13-12-2026.14-05-09.backup.zip/..",
                            "/tmp/13-12-2026.14-05-09.backup.zip", "13-12-2026.14-05-09.backup.zip.sh"})
        EXPECT_FALSE(isBackupArchiveName(bad)) << bad;
}

TEST_F(BackupTest, BackupCreatesTheArchiveAndItsRegisterKey)
{
    wander();
    const std::string before = makeBackupStamp();
    EXPECT_EQ(0, createBackup("first backup"));
    const std::string after = makeBackupStamp();
    EXPECT_EQ(dir(), currentDirectory());

    const auto keys = registerKeys();
    ASSERT_EQ(1u, keys.size());
    const std::string stamp = keys[0].substr(0, 19);
    EXPECT_TRUE(stamp == before || stamp == after) << stamp;
    EXPECT_EQ(stamp + " first backup", keys[0]);
    EXPECT_EQ(stamp + ".backup.zip", kv::TIniFile(path("backup.ini")).ReadString("KV480pc", keys[0], ""));
    EXPECT_TRUE(exists("Data/" + stamp + ".backup.zip"));
}

TEST_F(BackupTest, CommentCharactersThatWouldBreakTheRegisterKeyAreReplaced)
{
    createBackup("a=b\r\nc");
    const auto keys = registerKeys();
    ASSERT_EQ(1u, keys.size());
    const std::string stamp = keys[0].substr(0, 19);
    EXPECT_EQ(stamp + " a-b  c", keys[0]);
    EXPECT_EQ(stamp + ".backup.zip", kv::TIniFile(path("backup.ini")).ReadString("KV480pc", keys[0], ""))
        << "the key still names its archive, so the backup can be restored";
}

TEST_F(BackupTest, BackupWithoutCommentIsListedAndDeleted)
{
    createBackup("");
    ASSERT_EQ(1u, registerKeys().size());
    TBackupRestoreForm form;
    ASSERT_EQ(1, form.ListBoxFiles->count());
    const std::string line = listed(form)[0];
    EXPECT_EQ("M  ", line.substr(line.size() - 3)) << line;
    form.ListBoxFiles->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDYES);
    form.BtnDelete->click();
    EXPECT_TRUE(registerKeys().empty());
    EXPECT_TRUE(QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}).isEmpty());
}

TEST_F(BackupTest, MissingArchiverOrListIsReportedAndNothingRegistered)
{
    {
        const std::string previousPath = std::getenv("PATH");
        ::setenv("PATH", "/nonexistent", 1);
        kvtest::MessageBoxScript boxes;
        boxes.expect("Missing 7za.exe.", "Error creating backup", kv::MB_ICONSTOP);
        EXPECT_EQ(-1, createBackup("x"));
        ::setenv("PATH", previousPath.c_str(), 1);
    }
    QFile::remove(QString::fromStdString(path("Data/backuplist.txt")));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Missing backuplist.txt.", "Error creating backup", kv::MB_ICONSTOP);
        EXPECT_EQ(-1, createBackup("x"));
    }
    EXPECT_TRUE(registerKeys().empty());
}

// A list that is there but cannot be read (not a file, or larger than any list) names no file: the
// archive would hold none, and a backup of nothing is no backup.
TEST_F(BackupTest, AListThatCannotBeReadMakesNoBackup)
{
    const auto unreadableLists = std::vector<std::pair<const char *, std::function<void()>>>{
        {"a link to /dev/zero",
         [this] { kvtest::putNotAFile(kvtest::NotAFile::EndlessDevice, path("Data/backuplist.txt")); }},
        {"a list one byte larger than any",
         [this] {
             kvtest::putSparseFile(path("Data/backuplist.txt"), LargestBackupList + 1, hosttest::shippedBackupList());
         }},
    };
    for (const auto &[name, put] : unreadableLists) {
        SCOPED_TRACE(name);
        put();
        kvtest::MessageBoxScript boxes;
        boxes.expect("An error occurred and the backup file was not created.", "Error creating backup",
                     kv::MB_ICONSTOP);
        EXPECT_EQ(-1, createBackup("x"));
        EXPECT_TRUE(registerKeys().empty());
        EXPECT_TRUE(QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}).isEmpty());
    }
}

// A backup its restore would refuse is no backup: a data file larger than a restored file may be, or
// files larger together than a restore writes, end the backup at once with its box, before anything is
// copied or archived.
TEST_F(BackupTest, FilesLargerThanARestoreTakesMakeNoBackup)
{
    const uint64_t fileLimit = kRestoreLimits.fileBytes;
    const uint64_t quarter = kRestoreLimits.totalBytes / 4; // four at the file limit fill the total
    ASSERT_EQ(fileLimit, quarter);
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, uint64_t>>>> cases {
        {"one file a byte over", {{"Data/eq.dat", fileLimit + 1}}},
        {"files a few bytes over the total, each within the file limit",
         {{"Data/mit.dat", quarter}, {"Data/eq.dat", quarter}, {"Data/eqinfo.dat", quarter},
          {"Data/testProc.asq", quarter}}},
    };
    // Should the check be gone, no copy the backup makes can fill the disk.
    kvtest::FileSizeLimit guard(fileLimit + (1 << 20));
    ASSERT_TRUE(guard.active());
    for (const auto &[name, files] : cases) {
        SCOPED_TRACE(name);
        for (const auto &[file, size] : files)
            kvtest::putSparseFile(path(file), size);
        kvtest::MessageBoxScript boxes;
        boxes.expect("An error occurred and the backup file was not created.", "Error creating backup",
                     kv::MB_ICONSTOP);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(-1, createBackup("x"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(registerKeys().empty());
        EXPECT_TRUE(QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}).isEmpty());
        hosttest::expectNoScratchFolders(dir());
        for (const auto &[file, size] : files) {
            EXPECT_EQ(size, std::filesystem::file_size(path(file))) << file;
            std::filesystem::remove(path(file));
        }
    }
    // A file as large as a restore takes is backed up.
    kvtest::putSparseFile(path("Data/eq.dat"), fileLimit);
    EXPECT_EQ(0, createBackup("x"));
    EXPECT_EQ(1u, registerKeys().size());
}

TEST_F(BackupTest, FailedArchiverRegistersNothingAndKeepsAnEarlierArchive)
{
    // Anything the archiver cannot open as a ZIP archive under the names of the seconds around now. The
    // stamp's clock may still read the previous second when this one has turned, so that is covered too.
    const QDateTime now = QDateTime::currentDateTime();
    const int first = -2, last = 20;
    for (int s = first; s < last; ++s)
        writeFile("Data/" + now.addSecs(s).toString("dd-MM-yyyy.hh-mm-ss").toStdString() + ".backup.zip", "garbage");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred and the backup file was not created.", "Error creating backup", kv::MB_ICONSTOP);
    EXPECT_EQ(-1, createBackup("x"));
    EXPECT_TRUE(registerKeys().empty());
    EXPECT_EQ(last - first, QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}).size());
}

// An archiver that ends with its warning status, or even with success, has not made a backup until the
// archive holds every listed file: the import that follows would otherwise overwrite data it cannot
// bring back.
TEST_F(BackupTest, ArchiveWithoutEveryListedFileIsNoBackup)
{
    struct Case {
        const char *name;
        const char *archiver; // the script run for the archiver's add command, in the folder it archives
    } cases[] = {
        // What the archiver does when it can read nothing: an empty archive of 22 bytes, and status 1.
        {"empty archive and a warning", "{ printf 'PK\\005\\006'; head -c 18 /dev/zero; } > \"$3\"\nexit 1"},
        {"one file short", "rm Data/eq.dat\nexec \"$real\" \"$@\""},
        // The copy changed after it was measured: the archive holds a file of another size.
        {"one file at another size", "printf x >> Data/eq.dat\nexec \"$real\" \"$@\""},
        // eq.dat stored as a link whose target is a name of 600 characters, the size of the file: only
        // what the entry is tells it apart.
        {"one file stored as a link of its size",
         "rm Data/eq.dat && ln -s \"$(printf '%0600d' 0)\" Data/eq.dat || exit 2\nexec \"$real\" \"$@\""},
    };
    for (const Case &c : cases) {
        QFile::remove(QString::fromStdString(path("7za")));
        hosttest::wrapArchiver(dir(), "a", c.archiver);
        kvtest::MessageBoxScript boxes;
        boxes.expect("An error occurred and the backup file was not created.", "Error creating backup",
                     kv::MB_ICONSTOP);
        EXPECT_EQ(-1, createBackup("Reroduvi Backup")) << c.name;
        EXPECT_TRUE(registerKeys().empty()) << c.name;
        EXPECT_TRUE(QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}).isEmpty()) << c.name;
        EXPECT_EQ(binaryContent(2), readFile("Data/eq.dat")) << c.name;
        hosttest::expectNoScratchFolders(dir());
    }
}

// Data kept on another disk (the machine's memory file system, where there is one): the program's Data
// folder is a link to it, and a data file there is a link to a file elsewhere again. The backup holds
// the files themselves, and a restore writes them into the linked folder.
TEST_F(BackupTest, DataFolderThatIsALinkIsBackedUpThroughItAndRestoredIntoIt)
{
    namespace fs = std::filesystem;
    auto otherDisk = std::make_unique<QTemporaryDir>("/dev/shm/kv480pc-test-XXXXXX");
    if (!otherDisk->isValid())
        otherDisk = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(otherDisk->isValid());
    const std::string linked = otherDisk->path().toStdString() + "/KV480 data";
    const std::string keptApart = elsewhere.path().toStdString() + "/eq kept apart.dat";
    fs::copy(path("Data"), linked, fs::copy_options::recursive);
    fs::remove_all(path("Data"));
    fs::create_symlink(linked, path("Data"));
    fs::copy_file(linked + "/eq.dat", keptApart);
    fs::remove(linked + "/eq.dat");
    fs::create_symlink(keptApart, linked + "/eq.dat");

    ASSERT_EQ(0, createBackup("linked"));
    ASSERT_EQ(1u, registerKeys().size());
    const auto entries = listArchive(linked + "/" + registerKeys()[0].substr(0, 19) + ".backup.zip");
    ASSERT_TRUE(entries);
    std::set<std::string> files;
    for (const ArchiveEntry &e : *entries)
        if (!e.folder) {
            EXPECT_FALSE(e.link) << e.path;
            files.insert(e.path);
        }
    EXPECT_EQ((std::set<std::string>{"Data/P.in", "Data/eq.dat", "Data/inspection.asq", "Data/mit.dat"}), files);

    writeFile("Data/mit.dat", "overwritten");
    QFile::remove(QString::fromStdString(path("Data/inspection.asq")));
    hosttest::restoreThroughTheDialog();
    EXPECT_TRUE(fs::is_symlink(path("Data")));
    EXPECT_EQ(binaryContent(1), readFile("Data/mit.dat"));
    EXPECT_EQ(binaryContent(3), readFile("Data/inspection.asq"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(linked + "/inspection.asq")));
    EXPECT_EQ(binaryContent(2), readFile("Data/eq.dat"));
    EXPECT_TRUE(fs::is_symlink(linked + "/eq.dat"));
    hosttest::expectNoScratchFolders(dir());
}

// A data file kept elsewhere through a link in the Data folder: a restore writes the file the link
// names, as every save does, and the link stays.
TEST_F(BackupTest, RestoreWritesThroughADataFileThatIsALink)
{
    namespace fs = std::filesystem;
    const std::string keptApart = elsewhere.path().toStdString() + "/limits kept apart.dat";
    fs::create_symlink(keptApart, path("Data/limits.dat"));
    writeFile("Data/limits.dat", binaryContent(4));
    ASSERT_EQ(binaryContent(4), kvtest::fileBytes(keptApart));
    ASSERT_EQ(0, createBackup("limits linked"));
    writeFile("Data/limits.dat", "changed limits");

    hosttest::restoreThroughTheDialog();
    EXPECT_TRUE(fs::is_symlink(path("Data/limits.dat")));
    EXPECT_EQ(binaryContent(4), kvtest::fileBytes(keptApart));
    EXPECT_EQ(binaryContent(1), readFile("Data/mit.dat"));
    hosttest::expectNoScratchFolders(dir());
}

TEST_F(BackupTest, DialogListsBackupsAndSkipsKeysWithoutAStamp)
{
    registerBackup("13-12-2026.14-05-09 first backup", "13-12-2026.14-05-09.backup.zip");
    registerBackup("not a backup", "x.zip");
    registerBackup("14-12-2026.09-01-02 second", "14-12-2026.09-01-02.backup.zip");
    TBackupRestoreForm form;
    EXPECT_EQ("KV480pc Backup And Restore", form.windowTitle().toStdString());
    EXPECT_EQ(QSize(394, 428), form.size());
    EXPECT_EQ((std::vector<std::string>{"Dec 13, 2026 at 2:05:09 PM   first backup",
                                        "Dec 14, 2026 at 9:01:02 AM   second"}),
              listed(form));
}

TEST_F(BackupTest, BackupButtonAsksForACommentAndListsTheNewBackup)
{
    TBackupRestoreForm form;
    kvtest::ModalScript dialogs;
    dialogs.expect("TBkupCommentsForm", [](QDialog &d) {
        auto *edit = kvtest::child<QLineEdit>(d, "EditComments");
        EXPECT_EQ(30, edit->maxLength());
        edit->setText("before import");
        kvtest::child<QPushButton>(d, "BtnOK")->click();
    });
    form.BtnBackup->click();
    ASSERT_EQ(1, form.ListBoxFiles->count());
    EXPECT_NE(std::string::npos, listed(form)[0].find(" at "));
    EXPECT_EQ("   before import", listed(form)[0].substr(listed(form)[0].size() - 16));

    kvtest::ModalScript cancelled;
    cancelled.expectResult("TBkupCommentsForm", kv::mrCancel);
    form.BtnBackup->click();
    EXPECT_EQ(1u, registerKeys().size());
}

TEST_F(BackupTest, RestoreBringsTheDataBackByteForByte)
{
    createBackup("good data");
    writeFile("Data/mit.dat", "overwritten");
    QFile::remove(QString::fromStdString(path("Data/eq.dat")));
    writeFile("Data/inspection.asq", binaryContent(9));
    writeFile("Data/new.dat", "not in the backup");

    wander();
    hosttest::restoreThroughTheDialog();
    EXPECT_EQ(binaryContent(1), readFile("Data/mit.dat"));
    EXPECT_EQ(binaryContent(2), readFile("Data/eq.dat"));
    EXPECT_EQ(binaryContent(3), readFile("Data/inspection.asq"));
    EXPECT_EQ("not in the backup", readFile("Data/new.dat"));
    EXPECT_EQ(dir(), currentDirectory());
}

TEST_F(BackupTest, RestoreAnsweredNoChangesNothingAndNoSelectionDoesNothing)
{
    createBackup("good data");
    writeFile("Data/mit.dat", "changed");
    TBackupRestoreForm form;
    form.BtnRestore->click();
    form.BtnDelete->click();
    form.ListBoxFiles->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Restore will overwrite current data.\nAre you sure you want to continue?", "Data will be overwritten",
                 kv::MB_ICONWARNING, kv::IDNO);
    form.BtnRestore->click();
    EXPECT_EQ("changed", readFile("Data/mit.dat"));
}

TEST_F(BackupTest, RestoreOfAnUnreadableArchiveReportsTheFailure)
{
    writeFile("Data/13-12-2026.14-05-09.backup.zip", "not a zip archive");
    registerBackup("13-12-2026.14-05-09 broken", "13-12-2026.14-05-09.backup.zip");
    hosttest::restoreThroughTheDialog("The backup archive could not be read.\nKV480pc data was not restored.",
                                      "Error restoring backup", kv::MB_ICONSTOP);
}

struct BadEntry {
    const char *name;
    const char *value;
};

TEST_F(BackupTest, RegisterValuesThatNameNoArchiveAreMissingArchives)
{
    writeFile("KV480pc.ini", "[CONFIG]\r\n");
    writeFile("x", "a file beside the program");
    const BadEntry cases[] = {
        {"archive gone", "13-12-2026.14-05-09.backup.zip"},
        {"blank value", " "},
        {"empty value", ""},
        {"climbs out", "../x"},
        {"another file", "../KV480pc.ini"},
    };
    for (const BadEntry &c : cases) {
        QFile::remove(QString::fromStdString(path("backup.ini")));
        registerBackup("13-12-2026.14-05-09 case", c.value);
        TBackupRestoreForm form;
        ASSERT_EQ(1, form.ListBoxFiles->count()) << c.name;
        form.ListBoxFiles->setCurrentRow(0);
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(kNotFound, "Backup file not found", kv::MB_ICONSTOP);
            form.BtnRestore->click();
        }
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDYES);
            form.BtnDelete->click();
        }
        EXPECT_EQ(0, form.ListBoxFiles->count()) << c.name;
        EXPECT_TRUE(registerKeys().empty()) << c.name;
        EXPECT_TRUE(exists("x")) << c.name;
        EXPECT_TRUE(exists("KV480pc.ini")) << c.name;
    }
}

TEST_F(BackupTest, DeleteRemovesTheArchiveAndTheKey)
{
    createBackup("to delete");
    createBackup("kept"); // maybe the same second: the same archive, a second key
    TBackupRestoreForm form;
    ASSERT_EQ(2, form.ListBoxFiles->count());
    const std::string archive = "Data/" + registerKeys()[0].substr(0, 19) + ".backup.zip";
    ASSERT_TRUE(exists(archive));
    form.ListBoxFiles->setCurrentRow(0);
    wander();
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDNO);
        form.BtnDelete->click();
    }
    EXPECT_EQ(2, form.ListBoxFiles->count());
    kvtest::MessageBoxScript boxes;
    boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDYES);
    form.BtnDelete->click();
    EXPECT_FALSE(exists(archive));
    EXPECT_EQ(1u, registerKeys().size());
    EXPECT_EQ(1, form.ListBoxFiles->count());
    EXPECT_EQ(dir(), currentDirectory());
}

TEST_F(BackupTest, ExtractionNeverLeavesTheProgramDirectory)
{
    // The program directory is a sub-folder, so that "../" from it is still inside this test's folder.
    const std::string program = dir() + "prog/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "Data")));
    kv::setProgramDir(program);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kvtest::fixturePath("Host/traversal.zip")),
                            QString::fromStdString(program + "Data/13-12-2026.14-05-09.backup.zip")));
    // A list that names every entry of the archive, so that only the path checks keep them out.
    writeFile("prog/Data/backuplist.txt", "Data/*\r\n*.txt\r\n../*\r\n/*\r\nData/../../*\r\n");
    const RestoreOutcome outcome = runRestore("DATA\\13-12-2026.14-05-09.backup.zip");
    EXPECT_EQ("", outcome.failure);
    EXPECT_EQ(4, outcome.leftOut) << "the three paths that climb out and the link";
    EXPECT_EQ("restored", readFile("prog/Data/ok.dat"));
    EXPECT_FALSE(exists("kv480pc-evil.txt"));
    EXPECT_FALSE(exists("kv480pc-evil2.txt"));
    EXPECT_FALSE(exists("prog/kv480pc-evil.txt"));
    EXPECT_FALSE(exists("prog/kv480pc-evil2.txt"));
    EXPECT_FALSE(exists("prog/kv480pc-abs-evil.txt"));
    EXPECT_FALSE(QFileInfo::exists("/kv480pc-abs-evil.txt"));
    EXPECT_FALSE(QFileInfo(QString::fromStdString(program + "Data/link")).isSymLink());
    EXPECT_FALSE(exists("prog/Data/link"));
    EXPECT_EQ(program, currentDirectory());
}

TEST_F(BackupTest, RestoreRoutineOfTheHostRecordRefusesOtherPaths)
{
    writeFile("KV480pc.ini", "[CONFIG]\r\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect(kNotFound, "Error restoring backup", kv::MB_ICONSTOP)
        .expect(kNotFound, "Error restoring backup", kv::MB_ICONSTOP);
    restoreBackup("DATA\\..\\KV480pc.ini");
    restoreBackup(nullptr);
    EXPECT_EQ("[CONFIG]\r\n", readFile("KV480pc.ini"));
}

} // namespace
