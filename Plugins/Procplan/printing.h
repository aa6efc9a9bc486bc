#pragma once
// Printing one test procedure on the current printer with the shared print job
// (INSTR/SequencePrinting.h): the page header, "AutoSequence" and the title, the tester port and baud
// rate, and the table of its steps.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"
#include "INSTR/TTestProc.h"

#include <vector>

// 0 when the whole procedure was printed; -1 when the job did not start or a heading line failed;
// -3 when the page header, the table or the end of the job failed. A null procedure is refused with
// std::invalid_argument before anything is printed.
int printTestProcedure(const TTestProc *procedure, const std::vector<TInstr> &instrTable,
                       TcategoryMap &categoryMap);
