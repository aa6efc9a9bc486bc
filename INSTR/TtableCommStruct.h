#pragma once
// The common part of the upload and the download request of the instruction table, the test
// procedures and the autosequences: both point at the same tables of the caller (never owned) and
// carry the same three wire images, one per command.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/TInstr.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferFlags.h"
#include "INSTR/TransferImages.h"

#include <cstdint>
#include <vector>

class TtableCommStruct : public TcommStruct {
public:
    std::vector<TInstr> *instructions;
    TEST_PROCEDURE *testProcedures;
    INSP_AUTO *inspection;
    USER_AUTO *userTesters;
    std::uint8_t transferFlags = 0; // TransferInstructions | TransferTestProcedures | TransferAutosequences
    InstructionImage instructionImage;
    TestProcedureImage testProcedureImage;
    AutosequenceImage autosequenceImage;

protected:
    TtableCommStruct(std::vector<TInstr> *instructionTable, TEST_PROCEDURE *procedures, USER_AUTO *testers,
                     INSP_AUTO *inspectionSequences)
        : instructions(instructionTable), testProcedures(procedures), inspection(inspectionSequences),
          userTesters(testers)
    {
    }
};
