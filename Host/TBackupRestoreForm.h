#pragma once
// The backup and restore dialog: the registered backups, newest last, with Backup, Restore, Delete and
// Close.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class TBackupRestoreForm : public QDialog {
    Q_OBJECT

public:
    explicit TBackupRestoreForm(QWidget *owner = nullptr);

    // Refills the list from the register. Keys that do not start with a valid stamp are left out. A
    // register that is there but cannot be read is reported in a box, once for as long as it stays so.
    void listBackups();

    QLabel *LabelDesc;
    QListWidget *ListBoxFiles;
    QPushButton *BtnBackup;
    QPushButton *BtnRestore;
    QPushButton *BtnDelete;
    QPushButton *BtnClose;

    void BtnBackupClick();
    void BtnRestoreClick();
    void BtnDeleteClick();
    void BtnCloseClick();

private:
    // Parallel to the list's lines: the archive name and the register key of line i.
    std::vector<std::string> archiveNames_;
    std::vector<std::string> keys_;
    // Why the register could not be read when the list was last filled; empty when it could.
    std::string registerProblem_;
};

// Shows the dialog modally, owned by owner, and deletes it.
void showBackupRestoreDialog(QWidget *owner);
