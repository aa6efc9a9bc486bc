/*
 * Prints one procedure through the shared printSequence job and returns its result code.
 */
#include "Plugins/Procplan/printing.h"

#include "INSTR/SequencePrinting.h"
#include "INSTR/SequenceRows.h"

#include <stdexcept>

int printTestProcedure(const TTestProc *procedure, const std::vector<TInstr> &instrTable,
                       TcategoryMap &categoryMap)
{
    if (!procedure)
        throw std::invalid_argument("No test procedure to print");
    // The heading is "AutoSequence " followed by the title with its blanks trimmed.
    return printSequence("AutoSequence " + trimBlanks(procedure->titleText()), procedure->portBaud,
                         procedure->steps, instrTable, categoryMap);
}
