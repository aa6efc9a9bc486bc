#pragma once
// The Defira test table file, "Data\dfx.dat": 150 records of 44 bytes (6,600 bytes). The editors
// show and edit the first 147; the last three are cleared whenever the editors write the table back.
// The whole-table transfers move all 150 as the file holds them.

#include "Plugins/Defiraplan/TDefInstr.h"

#include <string>
#include <vector>

inline constexpr int DefiraTestCount = 147;
inline constexpr int DefiraTableRecords = 150;
inline constexpr std::size_t DefiraTableSize = DefiraTableRecords * TDefInstr::Size;

// The test table file beside the program.
std::string defiraTableFile();

// Empties tests, then loads the first 147 records; a short file gives zero records where it ends.
// When the file cannot be opened: the reading box, tests stay empty, false.
bool readDefiraTests(std::vector<TDefInstr> &tests);
// Writes the 147 tests, then three cleared records, over the start of the existing file (a longer
// file keeps what lies behind them). When it does not exist or cannot be written: the writing box,
// the file unchanged, false. Anything but 147 tests is refused, the file unchanged.
bool writeDefiraTests(const std::vector<TDefInstr> &tests);
