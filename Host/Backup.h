#pragma once
// Backup and restore of the data files through the outside archiver 7za, with the register of backups
// "backup.ini" in the program's directory (section "KV480pc", key = stamp + " " + comment, value = the
// archive's file name in the DATA folder).
//
// Every routine sets the current directory to the program's directory and leaves it there. The
// archiver is started with an argument vector and waited for: a backup is registered only when its
// archive holds every data file of the backup list that exists, and a backup counts only once it is
// registered; a restore reports success only when the archiver succeeded. A restore writes only the
// data files the backup list names, within size limits (Host/BackupRestore.h).

#include "Host/BackupRestore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QDateTime;

extern "C" {
// Archives the files named by "DATA\\backuplist.txt" into "DATA\\<stamp>.backup.zip" and registers the
// backup with its comment: 0. When the archive could not be made whole, or its register entry could
// not be written (a backup the list never shows cannot be restored), it shows the error box, removes
// what this call made and gives -1, and the caller must not overwrite data.
int32_t createBackup(const char *comment);
// Restores "DATA\\<stamp>.backup.zip" over the program directory; shows an error box when it failed.
void restoreBackup(const char *archivePath);
}

// The stamp for now: dd-mm-yyyy.hh-mm-ss.
std::string makeBackupStamp();
// Write and remove a register entry; false when the register could not be written.
bool addBackupEntry(const std::string &stamp, const std::string &archiveName, const std::string &comment);
bool removeBackupEntry(const std::string &key);
// The register "backup.ini" beside the program.
std::string backupRegisterPath();
// Why the register is there but cannot be read ("permission denied", "not a regular file"...), or
// nothing when it can be read or is not there at all (no backup made yet).
std::optional<std::string> backupRegisterProblem();

// True for a bare archive name of the stamp form "dd-mm-yyyy.hh-mm-ss.backup.zip".
bool isBackupArchiveName(std::string_view name);
// The date and time a register key starts with, or nothing when it does not start with a valid stamp.
std::optional<QDateTime> backupKeyTime(std::string_view key);
// The dialog's line for a register key ("Dec 13, 2026 at 2:05:09 PM   first backup"), or nothing for
// a key without a valid stamp.
std::optional<std::string> backupListLine(std::string_view key);

// Restores the archive (a path "DATA\\<name>" relative to the program directory) and waits for the
// archiver.
RestoreOutcome runRestore(std::string_view archivePath);
// runRestore, with the error box when it failed. When the data were restored: how many entries of the
// archive were left out.
std::optional<int> restoreAndReport(std::string_view archivePath);

// The error box captions and texts.
inline constexpr const char *kBackupErrorCaption = "Error creating backup";
inline constexpr const char *kRestoreErrorCaption = "Error restoring backup";
