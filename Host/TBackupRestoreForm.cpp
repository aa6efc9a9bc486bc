#include "Host/TBackupRestoreForm.h"

#include "Host/Backup.h"
#include "Host/HostInit.h"
#include "Host/TBkupCommentsForm.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/TIniFile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, int left)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 360, 81, 25);
    return button;
}

// The box after a restore. Entries an archive holds beyond the listed data files are named by number,
// so that the user knows the archive carried more than the restore wrote.
std::string restoredText(int leftOut)
{
    std::string text = "KV480pc data was successfully restored.";
    if (leftOut == 1)
        text += "\n1 entry of the backup was left out: a restore writes only the data files named in backuplist.txt.";
    else if (leftOut > 1)
        text += "\n" + std::to_string(leftOut)
                + " entries of the backup were left out: a restore writes only the data files named in backuplist.txt.";
    return text;
}

// The register as the boxes name it: in full, since it lies beside the program and not in Data.
std::string registerName()
{
    return "\"" + kv::toAnsi(QString::fromStdString(backupRegisterPath())) + "\"";
}

} // namespace

TBackupRestoreForm::TBackupRestoreForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName("BackupRestoreForm");
    setWindowTitle("KV480pc Backup And Restore");
    setFixedSize(394, 428);
    setFont(QFont("Tahoma"));

    LabelDesc = new QLabel("To backup KV480pc data, press Backup. To restore previously saved data, select a date "
                           "and press Restore.",
                           this);
    LabelDesc->setObjectName("LabelDesc");
    LabelDesc->setWordWrap(true);
    LabelDesc->setGeometry(8, 4, 369, 34);
    ListBoxFiles = new QListWidget(this);
    ListBoxFiles->setObjectName("ListBoxFiles");
    ListBoxFiles->setGeometry(8, 40, 369, 313);
    BtnBackup = makeButton(this, "BtnBackup", "Backup", 8);
    BtnRestore = makeButton(this, "BtnRestore", "Restore", 104);
    BtnDelete = makeButton(this, "BtnDelete", "Delete", 200);
    BtnClose = makeButton(this, "BtnClose", "Close", 296);

    connect(BtnBackup, &QPushButton::clicked, this, &TBackupRestoreForm::BtnBackupClick);
    connect(BtnRestore, &QPushButton::clicked, this, &TBackupRestoreForm::BtnRestoreClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TBackupRestoreForm::BtnDeleteClick);
    connect(BtnClose, &QPushButton::clicked, this, &TBackupRestoreForm::BtnCloseClick);

    listBackups();
}

void TBackupRestoreForm::listBackups()
{
    ListBoxFiles->clear();
    archiveNames_.clear();
    keys_.clear();
    // An empty list would hide every earlier backup without a word. Told once: a Backup or Delete
    // that refills the list over the same register adds no second box to its own.
    const std::string problem = backupRegisterProblem().value_or("");
    if (!problem.empty() && problem != registerProblem_)
        kv::messageBox("The backup list " + registerName() + " cannot be read (" + problem
                           + ").\nBackups made earlier are not shown.",
                       "Error reading backup list", kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
    registerProblem_ = problem;
    const kv::TIniFile backups(backupRegisterPath());
    for (const std::string &key : backups.ReadSection("KV480pc")) {
        const std::optional<std::string> line = backupListLine(key);
        if (!line)
            continue; // not a backup this program made: skipped, the others still listed
        keys_.push_back(key);
        archiveNames_.push_back(backups.ReadString("KV480pc", key, " "));
        ListBoxFiles->addItem(kv::fromAnsi(*line));
    }
}

void TBackupRestoreForm::BtnBackupClick()
{
    TBkupCommentsForm comments(this);
    if (kv::showModal(comments) != kv::mrOk)
        return;
    createBackup(kv::toAnsi(comments.EditComments->text()).c_str());
    listBackups();
}

void TBackupRestoreForm::BtnRestoreClick()
{
    const int row = ListBoxFiles->currentRow();
    if (row < 0 || row >= static_cast<int>(archiveNames_.size()))
        return;
    const std::string name = archiveNames_[row];
    enterProgramDirectory();
    if (!isBackupArchiveName(name) || !kv::fileExists(kv::programPath("DATA\\" + name))) {
        kv::messageBox("One or more backup files were not found.", "Backup file not found",
                       kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
        return;
    }
    if (kv::messageBox("Restore will overwrite current data.\nAre you sure you want to continue?",
                       "Data will be overwritten", kv::MB_YESNO | kv::MB_ICONWARNING | kv::MB_TASKMODAL)
        != kv::IDYES)
        return;
    const std::optional<int> leftOut = restoreAndReport("DATA\\" + name);
    if (!leftOut)
        return;
    kv::messageBox(restoredText(*leftOut), "Data restored", kv::MB_OK | kv::MB_ICONINFORMATION | kv::MB_TASKMODAL);
}

void TBackupRestoreForm::BtnDeleteClick()
{
    const int row = ListBoxFiles->currentRow();
    if (row < 0 || row >= static_cast<int>(archiveNames_.size()))
        return;
    if (kv::messageBox("Do you want to delete this backup?", "Delete backup",
                       kv::MB_YESNO | kv::MB_ICONWARNING | kv::MB_TASKMODAL)
        != kv::IDYES)
        return;
    enterProgramDirectory();
    // The entry goes first: an archive removed under an entry that stays is a backup the list offers
    // and no Restore finds.
    if (!removeBackupEntry(keys_[row])) {
        kv::messageBox("The backup could not be removed from the backup list " + registerName() + " and was kept.",
                       "Error deleting backup", kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
        listBackups();
        return;
    }
    // Only a bare archive name of the stamp form names a file, and only in the DATA folder.
    const std::string &name = archiveNames_[row];
    if (isBackupArchiveName(name)) {
        const std::string archive = kv::programPath("DATA\\" + name);
        if (kv::fileExists(archive))
            QFile::remove(QString::fromStdString(archive));
    }
    listBackups();
}

void TBackupRestoreForm::BtnCloseClick()
{
    done(kv::mrOk);
}

void showBackupRestoreDialog(QWidget *owner)
{
    TBackupRestoreForm dialog(owner);
    kv::showModal(dialog);
}
