#pragma once
// "DATA\limits.dat" beside the program: the five limit tables in table-type order, 220 bytes, no
// header.

#include "Components/Limitkit/LimitTable.h"

#include <string>

namespace limitplan {

enum class LimitsFileRead {
    Read,          // the tables hold the file's bytes from its start (a short file leaves the rest)
    ReadWithExtra, // as Read, and the file holds more bytes past the five tables
    Missing,       // there is no file; the tables are untouched
    Unreadable,    // something is there but could not be read (a folder, a pipe or a device included: none is a
                   // file); the tables are untouched
};

// The file's path in the program directory's data folder.
std::string limitsFilePath();

// Reads at most 220 bytes of the file at path over the tables, never waiting (Platform/DataFileReader.h).
LimitsFileRead readLimitsFile(const std::string &path, LimitTables &tables);

// Replaces the file at path with the 220 bytes of the tables, or leaves it as it was and gives
// false (error then says why).
bool writeLimitsFile(const std::string &path, const LimitTables &tables, std::string *error = nullptr);

} // namespace limitplan
