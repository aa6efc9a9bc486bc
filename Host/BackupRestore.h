#pragma once
// Restoring a backup archive. A backup only ever holds the data files that "Data\backuplist.txt"
// names, so a restore writes only those: regular files under Data/ whose names match a line of the
// list (Host/BackupList.h). Everything else an archive may carry (programs, plug-ins, links, paths
// that climb out) is left out and counted.
//
// A restore writes no more than a backup can hold: before anything is extracted, the sizes the archive
// lists are held against the limits below, each file and all together. A listing can lie, so the files
// are measured again as the archiver writes them, and the archiver is stopped as soon as one passes a
// limit.
//
// The archiver extracts the chosen names into a fresh folder inside the Data folder (through a link,
// when Data is one), where each extracted entry is checked with lstat: only a regular file reached
// through real folders counts, so neither a link stored under a data file's name nor a listing that
// hides what an entry is can place anything outside the Data folder. Nothing is written over the data
// until the archiver has succeeded; then the files are written as a save writes a set of data files
// (Platform/FileSetWriter.h): all together or none, and through a data file that is a link to a file
// elsewhere, which stays a link. The folder is removed in every case.

#include <cstdint>
#include <string>

struct RestoreOutcome {
    // Empty when the data were restored, else the text of the error box.
    std::string failure;
    // The archive's entries (folders aside) that were not restored.
    int leftOut = 0;
};

struct RestoreLimits {
    uint64_t fileBytes = 0;  // the most one restored file may hold
    uint64_t totalBytes = 0; // the most all restored files may hold together
};

// The largest file the system writes is the equipment list's "eqinfo.dat": 18,432 records of at most
// 333 bytes, about 6 MB; a full set of data files is well under 10 MB. The limits leave room ten times
// over and more.
inline constexpr RestoreLimits kRestoreLimits {64ull << 20, 256ull << 20};

// Restores archive (a full path) over the program directory.
RestoreOutcome restoreArchive(const std::string &archive, const RestoreLimits &limits = kRestoreLimits);
