#pragma once
// The safety autosequence file "safetyas.dat": a 32-bit little-endian version word, 1, followed by
// the records in sequence order, 264 bytes each and nothing else. The editor always reads and writes
// all 24 records (6,340 bytes); the data import reads the same file.
//
// Result codes, 0 being success:
//
// | code | writeSafetyAutoFile                         | readSafetyAutoFile                          |
// |------|---------------------------------------------|---------------------------------------------|
// | 1    | path or records null, or count 0            | path, records or version null, or count 0   |
// | 2    | -                                           | the file cannot be opened; version set to 0 |
// | 3    | the file cannot be created                  | the file's length cannot be determined      |
// | 4    | the version word or records not written     | -                                           |
// | 5    | -                                           | the version word or records not read        |
// | 6    | -                                           | the length is not count x 264 + 4           |
// | 7    | -                                           | the version word is not 1                   |
//
// The reader reads into a buffer of its own and copies to the caller's records only on success, so
// a short, long, foreign or unreadable file never leaves a half-filled table behind. The writer
// writes a new file beside the old one and puts it in its place only when it is complete, so a
// failed write (code 4) leaves the old file whole.

#include "Plugins/Guardplan/SafetyAutoRecord.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t SafetyAutoFileVersion = 1;
inline constexpr std::size_t SafetyAutoFileSize = 4 + SafetyAutoCount * sizeof(_SAFETY_AUTO); // 6,340

int writeSafetyAutoFile(const char *path, const _SAFETY_AUTO *records, unsigned count);
int readSafetyAutoFile(const char *path, _SAFETY_AUTO *records, unsigned count, std::uint32_t *version);

// Where the file is, looked up afresh on every read and write: key DATAFILE of section [FILE] of
// ".\guardplan.ini" in the current directory (never written by the system), else the program
// directory's "DATA\safetyas.dat".
std::string safetyAutoFilePath();
