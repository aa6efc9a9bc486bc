#pragma once
// The 63 Saturix tests of "Data\sin.dat": entries 13 to 75, 2,772 bytes at offset 572 of the
// 120-entry table. Entries 0 to 12 and 76 to 119 are read and written only by the whole-table
// transfers and pass through unchanged.

#include "Plugins/Saturixplan/Tsatinstr.h"

#include <string>
#include <vector>

inline constexpr int SaturixTestCount = 63;
inline constexpr std::size_t SaturixTestsOffset = 13 * Tsatinstr::Size;

// The test table file beside the program.
std::string saturixTableFile();

// Empties table, then loads the 63 tests; a short file gives zero records where it ends. When the
// file cannot be opened: the reading box, the table stays empty, false.
bool readTestTable(std::vector<Tsatinstr> &table);
// Writes the table's records (63 at most; missing ones as zeros) over the tests of the existing
// file. When it does not exist or cannot be written: the writing box, the file unchanged, false.
bool writeTestTable(const std::vector<Tsatinstr> &table);
