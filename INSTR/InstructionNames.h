#pragma once
// Op-code names for display: the dialogs that show names register their definition map here while
// they are open.

#include "INSTR/TInstr.h"
#include "INSTR/TinstStruct.h"

#include <stdexcept>
#include <string>

// Raised by the lookups with "Instruction Names Not Initialized" or "Invalid Op Code".
class InstructionNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registers the map the lookups read (not owned; the caller keeps it alive while lookups can run).
// A null map returns -1 and keeps the previous registration; otherwise 0.
int setInstructionNames(const TinstMap *names);

// Withdraws a registration when it is still the one in force; a dialog calls it as it closes, so that
// no lookup reads its map after the map is gone. Another map registered since stays in force.
void withdrawInstructionNames(const TinstMap *names);

// Name of the entry's op-code definition. An op code without a definition yields the op code itself
// as its name; the entry is never changed. Throws InstructionNameError when nothing is registered.
std::string getInstrName(const TInstr &entry);

// Name of an op code's definition; throws InstructionNameError("Invalid Op Code") when it has none.
std::string getOpCodeName(char opCode);

// Whether a map is registered; lets callers avoid the exception where a missing name is harmless.
bool instructionNamesRegistered();
