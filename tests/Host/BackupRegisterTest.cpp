// The register of backups, "backup.ini" beside the program, when it cannot be written or read, as on
// a machine where another user owns it: a backup it cannot register is no backup, a backup whose entry
// cannot be removed is kept, and a register that cannot be read is reported, never shown as empty.

#include "Host/Backup.h"
#include "Host/TBackupRestoreForm.h"
#include "Host/TBkupCommentsForm.h"
#include "Platform/MessageBox.h"
#include "Platform/TIniFile.h"
#include "tests/Host/BackupFixture.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/UnwritableFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

const char *const kBackupFailed = "An error occurred and the backup file was not created.";
const char *const kEarlierKey = "13-12-2026.14-05-09 earlier";
const char *const kEarlierArchive = "13-12-2026.14-05-09.backup.zip";

// What stands in the way of the register while it is alive.
using Obstacle = std::shared_ptr<void>;

struct RegisterCase {
    const char *name;
    // Puts the obstacle in place over a register that holds the earlier backup.
    std::function<Obstacle(const std::string &file)> block;
    // The reason the list box gives, or null when the register can still be read.
    const char *unreadableBecause;
};

const std::vector<RegisterCase> &registersThatCannotBeWritten()
{
    static const std::vector<RegisterCase> cases {
        {"another user's, mode 644 (read-only here)",
         [](const std::string &file) -> Obstacle {
             auto guard = std::make_shared<kvtest::UnwritableFiles>(std::vector<std::string> {file});
             EXPECT_TRUE(guard->hold());
             return guard;
         },
         nullptr},
        {"another user's, mode 600 (unreadable here)",
         [](const std::string &file) -> Obstacle {
             auto guard = std::make_shared<kvtest::UnreadableFile>(file);
             EXPECT_TRUE(guard->holds());
             return guard;
         },
         "permission denied"},
        {"a folder",
         [](const std::string &file) -> Obstacle {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
             return nullptr;
         },
         "not a regular file"},
        {"a link to a file that is not there (a share not mounted)",
         [](const std::string &file) -> Obstacle {
             std::filesystem::remove(file);
             std::filesystem::create_symlink(file + ".share/backup.ini", file);
             return nullptr;
         },
         "a link to a file that is not there"},
        {"far larger than any register",
         [](const std::string &file) -> Obstacle {
             kvtest::putOversizedFile(file);
             return nullptr;
         },
         "too large for a backup list"},
    };
    return cases;
}

class BackupRegisterTest : public hosttest::BackupFolderTest {
protected:
    void SetUp() override
    {
        BackupFolderTest::SetUp();
        writeFile("Data/" + std::string(kEarlierArchive), "the earlier backup");
        kv::TIniFile(registerFile()).WriteString("KV480pc", kEarlierKey, kEarlierArchive);
    }

    std::string registerFile() const { return path("backup.ini"); }

    std::vector<std::string> registerKeys() const { return kv::TIniFile(registerFile()).ReadSection("KV480pc"); }

    std::set<std::string> archives() const
    {
        std::set<std::string> names;
        for (const QString &name : QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"}))
            names.insert(name.toStdString());
        return names;
    }

    // Every archive in the Data folder is one the register names: none that the list does not show.
    void expectEveryArchiveRegistered() const
    {
        const kv::TIniFile backups(registerFile());
        std::set<std::string> registered;
        for (const std::string &key : backups.ReadSection("KV480pc"))
            registered.insert(backups.ReadString("KV480pc", key, ""));
        for (const std::string &archive : archives())
            EXPECT_TRUE(registered.count(archive)) << archive << " is in Data but not in the backup list";
    }

    static std::string unreadableText(const std::string &file, const std::string &reason)
    {
        return "The backup list \"" + file + "\" cannot be read (" + reason + ").\nBackups made earlier are not shown.";
    }
};

TEST_F(BackupRegisterTest, ABackupThatCannotBeRegisteredFailsAndLeavesNoArchive)
{
    for (const RegisterCase &c : registersThatCannotBeWritten()) {
        SCOPED_TRACE(c.name);
        {
            const Obstacle obstacle = c.block(registerFile());
            kvtest::MessageBoxScript boxes;
            boxes.expect(kBackupFailed, kBackupErrorCaption, kv::MB_ICONSTOP);
            EXPECT_EQ(-1, createBackup("Reroduvi Backup")) << "an import that asked for it stops";
        }
        EXPECT_EQ(std::set<std::string> {kEarlierArchive}, archives());
        hosttest::expectNoScratchFolders(dir());
        std::filesystem::remove_all(registerFile());
        kv::TIniFile(registerFile()).WriteString("KV480pc", kEarlierKey, kEarlierArchive);
    }
    EXPECT_EQ(std::vector<std::string> {kEarlierKey}, registerKeys());
}

// Backup in the dialog, as a user meets a register another user owns: one box for the click (the list
// box when the register cannot be read shows once, when the dialog opens), and no archive is left
// that the list does not show.
TEST_F(BackupRegisterTest, BackupButtonOverARegisterThatCannotBeWrittenShowsTheBoxAndLeavesNoArchive)
{
    for (const RegisterCase &c : registersThatCannotBeWritten()) {
        SCOPED_TRACE(c.name);
        {
            const Obstacle obstacle = c.block(registerFile());
            kvtest::MessageBoxScript boxes;
            if (c.unreadableBecause)
                boxes.expect(unreadableText(registerFile(), c.unreadableBecause), "Error reading backup list",
                             kv::MB_ICONSTOP);
            TBackupRestoreForm form;
            boxes.verify();
            EXPECT_EQ(c.unreadableBecause ? 0 : 1, form.ListBoxFiles->count());

            kvtest::ModalScript dialogs;
            dialogs.expect("TBkupCommentsForm", [](QDialog &d) {
                kvtest::child<QLineEdit>(d, "EditComments")->setText("before import");
                kvtest::child<QPushButton>(d, "BtnOK")->click();
            });
            boxes.expect(kBackupFailed, kBackupErrorCaption, kv::MB_ICONSTOP);
            form.BtnBackup->click();
            boxes.verify();
            EXPECT_EQ(c.unreadableBecause ? 0 : 1, form.ListBoxFiles->count());
        }
        EXPECT_EQ(std::set<std::string> {kEarlierArchive}, archives());
        std::filesystem::remove_all(registerFile());
        kv::TIniFile(registerFile()).WriteString("KV480pc", kEarlierKey, kEarlierArchive);
        expectEveryArchiveRegistered();
    }
}

// The entry goes first: a backup whose entry stays must keep its archive, or a later Restore of it
// would find none.
TEST_F(BackupRegisterTest, DeleteKeepsABackupWhoseEntryCannotBeRemoved)
{
    TBackupRestoreForm form;
    ASSERT_EQ(1, form.ListBoxFiles->count());
    form.ListBoxFiles->setCurrentRow(0);
    {
        kvtest::UnwritableFiles readOnly({registerFile()});
        ASSERT_TRUE(readOnly.hold());
        kvtest::MessageBoxScript boxes;
        boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDYES)
            .expect("The backup could not be removed from the backup list \"" + registerFile() + "\" and was kept.",
                    "Error deleting backup", kv::MB_ICONSTOP);
        form.BtnDelete->click();
    }
    EXPECT_EQ(std::vector<std::string> {kEarlierKey}, registerKeys());
    EXPECT_EQ(std::set<std::string> {kEarlierArchive}, archives());
    ASSERT_EQ(1, form.ListBoxFiles->count());

    form.ListBoxFiles->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Do you want to delete this backup?", "Delete backup", kv::MB_ICONWARNING, kv::IDYES);
    form.BtnDelete->click();
    EXPECT_TRUE(registerKeys().empty());
    EXPECT_TRUE(archives().empty());
    EXPECT_EQ(0, form.ListBoxFiles->count());
}

// A register that is there but cannot be read hides every earlier backup: the dialog says so when it
// opens, naming the file and why, and again only when that changes. A register that is not there is an
// empty list.
TEST_F(BackupRegisterTest, ARegisterThatCannotBeReadIsReported)
{
    for (const RegisterCase &c : registersThatCannotBeWritten()) {
        if (!c.unreadableBecause)
            continue;
        SCOPED_TRACE(c.name);
        const Obstacle obstacle = c.block(registerFile());
        kvtest::MessageBoxScript boxes;
        boxes.expect(unreadableText(registerFile(), c.unreadableBecause), "Error reading backup list",
                     kv::MB_ICONSTOP);
        TBackupRestoreForm form;
        EXPECT_EQ(0, form.ListBoxFiles->count());
        form.listBackups(); // the same register, the same reason: not told twice
        boxes.verify();
    }
    std::filesystem::remove_all(registerFile());
    TBackupRestoreForm form;
    EXPECT_EQ(0, form.ListBoxFiles->count());
}

// The box comes back when the register, readable meanwhile, cannot be read again.
TEST_F(BackupRegisterTest, ARegisterThatCannotBeReadAgainIsReportedAgain)
{
    TBackupRestoreForm form;
    for (int round = 0; round < 2; ++round) {
        {
            kvtest::UnreadableFile unreadable(registerFile());
            kvtest::MessageBoxScript boxes;
            boxes.expect(unreadableText(registerFile(), "permission denied"), "Error reading backup list",
                         kv::MB_ICONSTOP);
            form.listBackups();
            EXPECT_EQ(0, form.ListBoxFiles->count());
        }
        form.listBackups();
        EXPECT_EQ(1, form.ListBoxFiles->count());
    }
}

} // namespace
