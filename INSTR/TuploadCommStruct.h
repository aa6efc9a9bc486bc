#pragma once
// The upload request of the instruction table, the test procedures and the autosequences. The
// whole wire image is built from the caller's tables when the request is made; later changes to the
// tables do not reach it.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/TInstr.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferFlags.h"
#include "INSTR/TransferImages.h"

#include <cstdint>
#include <vector>

class TuploadCommStruct : public TcommStruct {
public:
    TuploadCommStruct(std::vector<TInstr> *instructions, TEST_PROCEDURE *testProcedures, USER_AUTO *userTesters,
                      INSP_AUTO *inspection);

    // An upload changes nothing on this side.
    void apply() override;

    std::vector<TInstr> *instructions;
    TEST_PROCEDURE *testProcedures;
    INSP_AUTO *inspection;
    USER_AUTO *userTesters;
    std::uint8_t transferFlags = 0;
    InstructionImage instructionImage;
    TestProcedureImage testProcedureImage;
    AutosequenceImage autosequenceImage;
};
