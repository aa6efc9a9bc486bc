/*
 * Prints one autosequence under the heading "AutoSequence <title 1> - <title 2>", with
 * blank-trimmed titles, its port/baud and its steps; a null sequence gives -3.
 */
#include "Plugins/Stepplan/printing.h"

#include "INSTR/SequencePrinting.h"
#include "INSTR/SequenceRows.h"

int printAutosequence(const Tautosequence *sequence, std::vector<TInstr> &instrTable, TcategoryMap &categoryMap)
{
    if (!sequence)
        return -3;
    const std::string heading =
        "AutoSequence " + trimBlanks(sequence->title1Text()) + " - " + trimBlanks(sequence->title2Text());
    return printSequence(heading, sequence->portBaud, sequence->steps, instrTable, categoryMap);
}
