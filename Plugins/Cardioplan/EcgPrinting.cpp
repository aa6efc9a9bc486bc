/*
 * Prints sequences through the shared print job. print starts the job, prints the page header and
 * then one body per record; a failed line throws LineFailed, which ends the job and returns -1,
 * while any other exception aborts it and returns -3.
 */
#include "Plugins/Cardioplan/EcgPrinting.h"

#include "INSTR/RecordImage.h"
#include "INSTR/SequencePrinting.h"
#include "Platform/Printer.h"

#include <cstdio>
#include <string>

namespace {

constexpr int PrintPointSize = 12;
constexpr const char *Heading = "ECG Autosequences";

// Thrown by line and caught only in print, so a failed line ends the whole job at once.
class LineFailed {};

void line(const std::string &text)
{
    if (printHeadingLine(text.c_str()) != 0)
        throw LineFailed();
}

void style(unsigned fontStyle)
{
    // Sets the font style of the current printer's canvas; body prints the heading in bold and the
    // rest with style 0.
    kv::currentPrinter().Canvas().Font.Style = fontStyle;
}

// One sequence under its number; throws LineFailed when a line cannot be printed.
void body(const _ECG_AUTO &record, int number, bool spaced)
{
    // Room for the indent, the step number and a step name of up to 63 characters.
    char text[EcgStepNameSize + 16];
    style(kv::fsBold);
    std::snprintf(text, sizeof text, "AUTOSEQUENCE %d", number);
    line(text);
    line("");
    style(0);
    // As stored, padding blanks and all; a title without its NUL ends at the field.
    line(recordimage::fieldText(record.title1, EcgTitleLength));
    line(recordimage::fieldText(record.title2, EcgTitleLength));
    for (int j = 0; j < EcgStepCapacity; ++j) {
        const std::uint16_t code = record.waveCodes[j];
        // The list stops at the first 0 or 0xFFFF and never reads slot 24; any other code without
        // a name prints "Unknown Wave Type" and the list goes on.
        if (code == EcgEndOfList || code == EcgFiller)
            break;
        char name[EcgStepNameSize];
        if (ECGstepName(name, sizeof name, code, EcgWaveStepKind) == 0)
            std::snprintf(text, sizeof text, "    %.2d - %s", j + 1, name);
        else
            std::snprintf(text, sizeof text, "    Unknown Wave Type");
        line(text);
    }
    if (spaced) {
        line("");
        line("");
    }
}

int print(const _ECG_AUTO *records, int first, int count, bool spaced)
{
    if (beginPrint(PrintPointSize) != 0)
        return -1;
    if (printPageHeader(Heading) != 0)
        return -3;
    try {
        for (int i = 0; i < count; ++i)
            body(records[i], first + i, spaced);
    } catch (const LineFailed &) {
        endPrint();
        return -1;
    } catch (...) {
        abortPrint();
        return -3;
    }
    // The job's end decides between 0 and -1.
    return endPrint() == 0 ? 0 : -1;
}

} // namespace

int printEcgSequence(const _ECG_AUTO *record, int number)
{
    // The number is only the printed label, so 0 passes.
    if (!record || number < 0 || number > EcgAutoCount)
        return -3;
    return print(record, number, 1, false);
}

int printAllEcgSequences(const _ECG_AUTO *records, int count)
{
    if (!records || count < 0 || count > EcgAutoCount)
        return -3;
    // Sequences printed together are numbered from 1.
    return print(records, 1, count, true);
}
