#pragma once
// What the frame, the sequence editor's grid and the printout show for a title and for one step
// word. A step names an entry of the master table only when that entry exists; a step of the
// analyzer's own instruction range is shown as a reference to that instruction, and any other value
// beyond the table as the analyzer's step value, so that nothing outside the table is ever read.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"

#include <cstdint>
#include <string>
#include <vector>

struct StepCells {
    std::string category;
    std::string name;
    std::string text;
};

// tabMark stands in for each TAB that separates the parameter values of an entry's text.
StepCells describeStep(const std::vector<TInstr> &table, TcategoryMap &categories, std::uint16_t step,
                       char tabMark);

// An entry's text up to its terminating zero, with every TAB shown as tabMark.
std::string entryText(const TInstr &entry, char tabMark);

// Text with leading and trailing blanks removed, as titles and names are shown and printed.
std::string trimBlanks(const std::string &text);
