#pragma once
// The archive list "Data\backuplist.txt": the data files a backup holds and a restore may write. Each
// line names a path below the program directory, where '*' stands for any run and '?' for any one
// character within one path component; case is ignored, as on the system the list was written for.
// Only regular files under Data/ count, whatever the list says.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest archive list: a line for each data file, with room to spare (the shipped list holds
// under 500 bytes).
constexpr std::uint64_t LargestBackupList = 64 * 1024;

// The names of "Data\backuplist.txt" in the program directory, with '/' separators; none when the
// list cannot be read (missing, not a regular file, unreadable, or larger than LargestBackupList),
// which is never taken for a list that names nothing.
std::optional<std::vector<std::string>> readBackupList();

// True when an archive entry is a file the list names: it matches one line and it lies under Data/.
bool isListedDataFile(std::string_view entry, const std::vector<std::string> &list);

// The listed data files that exist now, as the archive names them ("Data/mit.dat"), sorted: the regular
// files below the program's Data folder (a link to a folder is followed), a link to a file counting as
// the file it names. The register "backup.ini" is never among them.
std::vector<std::string> listedDataFiles(const std::vector<std::string> &list);

// The components of a '/'-separated relative path, empty ones included ("a//b" gives "a", "", "b").
std::vector<std::string> pathComponents(std::string_view path);
