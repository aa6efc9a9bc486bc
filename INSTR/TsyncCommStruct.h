#pragma once
// The request of the instruction table synchronisation: the editor's instruction list and the
// image of the analyzer's table received into it.

#include "INSTR/TInstr.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferImages.h"

#include <vector>

class TsyncCommStruct : public TcommStruct {
public:
    // The image holds the list's first 1044 entries until the analyzer's table replaces them.
    explicit TsyncCommStruct(std::vector<TInstr> *instructions);

    // Replaces the list by the 1044 received records.
    void apply() override;

    std::vector<TInstr> *instructions;
    InstructionImage instructionImage;
};
