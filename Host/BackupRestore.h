#pragma once
// Restoring a backup archive. A backup only ever holds the data files that "Data\backuplist.txt"
// names, so a restore writes only those: regular files under Data/ whose names match a line of the
// list. Everything else an archive may carry (programs, plug-ins, links, paths that climb out) is left
// out and counted.
//
// The archiver extracts the chosen names into a fresh folder inside the program directory, where each
// extracted entry is checked with lstat: only a regular file reached through real folders counts, so
// neither a link stored under a data file's name nor a listing that hides what an entry is can place
// anything outside the Data folder. Nothing is moved over the data until the archiver has succeeded;
// then each file is renamed over its target, which replaces a link there instead of writing through
// it. The folder is removed in every case.

#include <string>
#include <string_view>
#include <vector>

struct RestoreOutcome {
    // Empty when the data were restored, else the text of the error box.
    std::string failure;
    // The archive's entries (folders aside) that were not restored.
    int leftOut = 0;
};

// Restores archive (a full path) over the program directory.
RestoreOutcome restoreArchive(const std::string &archive);

// The names of "Data\backuplist.txt" in the program directory, with '/' separators; empty when the
// list is missing.
std::vector<std::string> readBackupList();

// True when an archive entry is a file the list names: it matches one line case-insensitively, where
// '*' stands for any run and '?' for any one character within one path component, and it lies under
// Data/.
bool isListedDataFile(std::string_view entry, const std::vector<std::string> &list);
