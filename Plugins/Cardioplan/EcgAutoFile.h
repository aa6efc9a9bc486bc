#pragma once
// The ECG sequence file "ecgas.dat": a 32-bit little-endian version word, 1, followed by the records
// in sequence order, 88 bytes each and nothing else. The editor always reads and writes all six
// records (532 bytes).
//
// Result codes, 0 being success:
//
// | code | writeEcgAutoFile                        | readEcgAutoFile                             |
// |------|-----------------------------------------|---------------------------------------------|
// | 1    | path or records null, or count 0        | path, records or version null, or count 0   |
// | 2    | -                                       | the file cannot be opened; version set to 0 |
// | 3    | the file cannot be created              | the file's length cannot be determined      |
// | 4    | the version word or records not written | -                                           |
// | 5    | -                                       | the version word or records not read        |
// | 6    | -                                       | the length is not count x 88 + 4            |
// | 7    | -                                       | the version word is not 1                   |
//
// The reader reads into a buffer of its own and copies to the caller's records only on success, so a
// short, long, foreign or unreadable file never leaves a half-filled table behind. The writer writes
// a new file beside the old one and puts it in its place only when it is complete, so a failed write
// (code 4) leaves the old file whole.

#include "Plugins/Cardioplan/EcgAutoRecord.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t EcgAutoFileVersion = 1;
inline constexpr std::size_t EcgAutoFileSize = 4 + EcgAutoCount * sizeof(_ECG_AUTO); // 532

int writeEcgAutoFile(const char *path, const _ECG_AUTO *records, unsigned count);
int readEcgAutoFile(const char *path, _ECG_AUTO *records, unsigned count, std::uint32_t *version);

// The plug-in's settings file, in the current directory, opened anew for each use.
inline constexpr const char *CardioplanSettingsFile = ".\\cardioplan.ini";

// Where the file is, looked up afresh on every read and write: key DATAFILE of section [FILE] of
// the settings file (never written by the system; a relative path counts from the current
// directory), else the program directory's "DATA\ecgas.dat".
std::string ecgAutoFilePath();
