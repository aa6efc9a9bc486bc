/*
 * Builds the request's image from the instruction list, and on apply writes the received image
 * back into that list.
 */
#include "INSTR/TsyncCommStruct.h"

TsyncCommStruct::TsyncCommStruct(std::vector<TInstr> *instructionList)
    : instructions(instructionList)
{
    instructionImage = buildInstructionImage(instructions ? *instructions : std::vector<TInstr>());
}

void TsyncCommStruct::apply()
{
    if (instructions)
        applyInstructionImage(instructionImage, *instructions);
}
