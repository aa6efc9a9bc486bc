/*
 * Builds every wire image of an upload request once, when the request is made, from the caller's
 * tables; apply has nothing to do.
 */
#include "INSTR/TuploadCommStruct.h"

TuploadCommStruct::TuploadCommStruct(std::vector<TInstr> *instructionTable, TEST_PROCEDURE *procedures,
                                     USER_AUTO *testers, INSP_AUTO *inspectionSequences)
    : TtableCommStruct(instructionTable, procedures, testers, inspectionSequences)
{
    // A null table is imaged as an empty list or a value-initialised record, so each image always
    // exists.
    instructionImage = buildInstructionImage(instructions ? *instructions : std::vector<TInstr>());
    testProcedureImage = buildTestProcedureImage(testProcedures ? *testProcedures : TEST_PROCEDURE());
    autosequenceImage = buildAutosequenceImage(inspection ? *inspection : INSP_AUTO(),
                                               userTesters ? *userTesters : USER_AUTO());
}

void TuploadCommStruct::apply()
{
}
