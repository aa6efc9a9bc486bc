#pragma once
// Printing one autosequence on the current printer: a page header with the analyzer's name, the word
// "Autosequences" and the date, then the sequence's titles, its tester port and baud rate, and a
// table of its steps. One print job at a time; the functions report failures by result codes and
// never show a message themselves.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"
#include "INSTR/Tautosequence.h"

#include <vector>

// 0; -3 after a failure (the job is aborted).
int beginPrint();
int endPrint();
void abortPrint();
int printPageHeader();
// Prints text on the current line and moves to the next; no page break.
int printLine(const char *text);

// 0 when the whole sequence was printed; -1 when the job did not start or a line failed; -3 on any
// other failure.
int printAutosequence(const Tautosequence *sequence, std::vector<TInstr> &instrTable, TcategoryMap &categoryMap);
