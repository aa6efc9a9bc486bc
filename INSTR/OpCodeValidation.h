#pragma once
// The check of a downloaded instruction table against the op-code definition files "Data\*.in"
// beside the program: an entry whose op code no definition file knows is marked, so that it is not
// sent back to the analyzer as something it is not. Also the line reader that the plug-ins' readers
// of the definition files' first two lines share.

#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/TInstr.h"

#include <cstdio>
#include <string>
#include <vector>

// Reads the next line without its line end (LF or CR LF). False when the file ends before the line
// end, or when the line is longer than 1023 characters, which the readers treat as unreadable.
bool readDefinitionLine(std::FILE *file, std::string &line);

// Reads lines 1 and 2 of an op-code definition file: returns its op code, or 0 when the file cannot
// be used (it cannot be opened, ends inside line 1 or 2, or line 1 has fewer than 2 characters or
// more than 1023), and stores the sort number that line 2 carries after its flag and a blank (1024
// when it carries none).
char readOpCodeDefinition(const std::string &path, int &sortNumber);

// Every entry whose non-zero op code has no definition file gets the op code of the definition with
// the lowest sort number (the first listed among equals), a blank category and the text
// "**!!**UNRECOGNIZED OP CODE**!!**" and 8 blanks; one "UNRECOGNIZED OP CODE" warning then tells the
// user not to upload. Without definition files ("ERROR!") or with an unreadable one ("ERROR") the
// table stays as it is. Every failure is reported in a box here and never raised.
void validateInstructionOpCodes(std::vector<TInstr> &table);
