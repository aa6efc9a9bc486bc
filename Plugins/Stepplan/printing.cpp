#include "Plugins/Stepplan/printing.h"

#include "INSTR/SequencePrinting.h"
#include "INSTR/SequenceRows.h"
#include "Platform/Printer.h"

#include <cstdio>

int printAutosequence(const Tautosequence *sequence, std::vector<TInstr> &instrTable, TcategoryMap &categoryMap)
{
    if (!sequence)
        return -3;
    if (beginPrint() != 0)
        return -1;
    try {
        if (printPageHeader() != 0)
            return -3;
        kv::PrinterCanvas &canvas = kv::currentPrinter().Canvas();

        char line[128];
        std::snprintf(line, sizeof line, "AutoSequence %s - %s", trimBlanks(sequence->title1Text()).c_str(),
                      trimBlanks(sequence->title2Text()).c_str());
        canvas.Font.Style = kv::fsBold;
        if (printHeadingLine(line) != 0 || printHeadingLine("") != 0) {
            endPrint();
            return -1;
        }
        canvas.Font.Style = 0;
        if (printPortAndBaud(sequence->portBaud) != 0) {
            endPrint();
            return -1;
        }
        printStepTable(sequence->steps, instrTable, categoryMap);
        return endPrint() == 0 ? 0 : -3;
    } catch (...) {
        abortPrint();
        return -3;
    }
}
