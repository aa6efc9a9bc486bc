#include "INSTR/InstructionNames.h"

namespace {

// One registration per plug-in, not per process. This library is linked statically into every
// plug-in that uses it, and plug-ins are built with hidden visibility and loaded RTLD_LOCAL, so each
// plug-in holds its own copy of this pointer and no plug-in can see or replace another's map.
const TinstMap *registeredNames = nullptr;

const TinstMap &registered()
{
    if (!registeredNames)
        throw InstructionNameError("Instruction Names Not Initialized");
    return *registeredNames;
}

} // namespace

int setInstructionNames(const TinstMap *names)
{
    if (!names)
        return -1;
    registeredNames = names;
    return 0;
}

void withdrawInstructionNames(const TinstMap *names)
{
    if (names && registeredNames == names)
        registeredNames = nullptr;
}

bool instructionNamesRegistered()
{
    return registeredNames != nullptr;
}

std::string getInstrName(const TInstr &entry)
{
    const TinstMap &names = registered();
    const auto it = names.find(entry.opCode);
    // Displaying an entry must never change the table, so an undefined op code shows as itself.
    if (it == names.end())
        return entry.opCode == 0 ? std::string() : std::string(1, entry.opCode);
    return it->second.name;
}

std::string getOpCodeName(char opCode)
{
    const TinstMap &names = registered();
    const auto it = names.find(opCode);
    if (it == names.end())
        throw InstructionNameError("Invalid Op Code");
    return it->second.name;
}
