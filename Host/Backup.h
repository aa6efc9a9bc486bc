#pragma once
// Backup and restore of the data files through the outside archiver 7za, with the register of backups
// "backup.ini" in the program's directory.

class QWidget;

extern "C" {
// Archives the data files named by "DATA\\backuplist.txt" into "DATA\\<stamp>.backup.zip", waits for
// the archiver and registers the backup with its comment. Shows an error box when no archive was made.
void createBackup(const char *comment);
// Extracts an archive ("DATA\\<stamp>.backup.zip") over the program directory and waits for it.
void restoreBackup(const char *archivePath);
}

// Shows the backup and restore dialog modally, owned by owner.
void showBackupRestoreDialog(QWidget *owner);
