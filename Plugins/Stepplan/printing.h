#pragma once
// Printing one autosequence on the current printer with the shared print job (INSTR/SequencePrinting.h):
// the page header, the sequence's titles, its tester port and baud rate, and the table of its steps.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"
#include "INSTR/Tautosequence.h"

#include <vector>

// 0 when the whole sequence was printed; -1 when the job did not start or a line failed; -3 on any
// other failure.
int printAutosequence(const Tautosequence *sequence, std::vector<TInstr> &instrTable, TcategoryMap &categoryMap);
