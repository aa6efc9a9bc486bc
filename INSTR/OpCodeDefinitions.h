#pragma once
// Op-code definition files "Data\*.in" beside the program: line 1 is the op code's name with the op
// code in column 1, line 2 a flag character and optionally a blank and the sort number that places
// the op code in the op-code list. (Lines 3 onward define the parameter fields; the instruction
// panel reads those itself.)

#include "INSTR/TinstStruct.h"

#include <string>
#include <utility>
#include <vector>

// The sort number of a definition whose line 2 carries none.
constexpr int DefaultSortNumber = 1024;

// The box texts every reader of the definition files shows: no file found, and one file unreadable.
extern const char NoDefinitionFilesText[];
std::string corruptDefinitionFileText(const std::string &path);

// The full paths of the definition files, in the order the directory listing gives them.
std::vector<std::string> listInstructionDefinitionFiles();

// Reads lines 1 and 2 of one definition file into the definition and enters (op code, sort number)
// into sortNumbers unless the op code is there already. Returns the op code, or 0 when the file is
// unreadable: it cannot be opened, line 1 holds fewer than 2 characters, or line 1 is longer than
// 1023 characters. Throws std::ios_base::failure when the file ends while line 1 or 2 is read (fewer
// than two lines, or line 1 or 2 is the last line and has no line end).
char loadInstructionDefinition(const std::string &path, TinstStruct &definition,
                               TsortNumberMap &sortNumbers);

// The op-code order's comparison: the pair with the smaller sort number is taken first.
struct comparePair {
    bool operator()(const std::pair<char, int> &a, const std::pair<char, int> &b) const
    {
        return a.second > b.second;
    }
};

// The op codes in list order: the pairs of sortNumbers pushed in map order into a binary heap
// ordered by comparePair and taken one by one. Equal sort numbers come out in the heap's own order
// (C, D, P with 2, 2, 1 give P, D, C), which is what users have always seen.
std::vector<char> opCodeOrder(const TsortNumberMap &sortNumbers);
// The same heap for pairs pushed in the order given (the op-code check pushes them in the order the
// definition files are found). The first pair pushed with the smallest sort number comes out first;
// among equal numbers after that the heap's order holds, not the push order.
std::vector<char> opCodeOrderOfPairs(const std::vector<std::pair<char, int>> &pairsInPushOrder);
