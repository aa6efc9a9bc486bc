#include "INSTR/InstructionFileReader.h"

#include "INSTR/InstrTable.h"

std::vector<TInstr> InstructionFileReader::read(const std::string &path) const
{
    std::vector<TInstr> entries;
    if (readInstructionFile(entries, path) == -1)
        throw InstructionFileError("Cannot read the instruction file " + path);
    return entries;
}
