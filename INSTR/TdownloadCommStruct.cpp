#include "INSTR/TdownloadCommStruct.h"

TdownloadCommStruct::TdownloadCommStruct(std::vector<TInstr> *instructionTable, TEST_PROCEDURE *procedures,
                                         USER_AUTO *testers, INSP_AUTO *inspectionSequences)
    : TtableCommStruct(instructionTable, procedures, testers, inspectionSequences)
{
    instructionImage.fill(0);
    testProcedureImage.fill(0);
    autosequenceImage = unreceivedAutosequenceImage();
}

// Only what was asked for and received replaces a table: a part that never came must not wipe the
// caller's data with an empty image.
void TdownloadCommStruct::apply()
{
    const std::uint8_t parts = transferFlags & receivedFlags;
    if ((parts & TransferInstructions) && instructions)
        applyInstructionImage(instructionImage, *instructions);
    if ((parts & TransferTestProcedures) && testProcedures)
        applyTestProcedureImage(testProcedureImage, *testProcedures);
    if ((parts & TransferAutosequences) && inspection && userTesters)
        applyAutosequenceImage(autosequenceImage, *inspection, *userTesters);
}
