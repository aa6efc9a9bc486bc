/*
 * Prints safety autosequence records line by line on the shared print job. Small helpers turn
 * stored codes into words. line() throws on a failed print, so body() can stop at the first
 * failure, abort the job and return a code. The two public entry points start the job, print a
 * heading and a body per sequence, and end the job.
 */
#include "Plugins/Guardplan/printing.h"

#include "INSTR/SequencePrinting.h"
#include "Platform/AnsiText.h"
#include "Platform/Printer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int LineSize = 128; // lines are cut to 127 characters

// Carries nothing. It is thrown only by line() and caught only in body(), where it becomes -1.
class BodyFailed {};

// One line of a body, formatted and cut like every printed line, then the page rule.
void line(const char *format, ...)
{
    char text[LineSize];
    std::va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the text to fit and always ends it, so a long name or title cannot overrun
    // the buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Every shown caller of line() runs inside body's try block, which is what catches this.
    if (printHeadingLine(text) != 0)
        throw BodyFailed();
}

void style(unsigned fontStyle)
{
    // Sets the font style on the current printer's canvas; style(0) returns to plain text.
    kv::currentPrinter().Canvas().Font.Style = fontStyle;
}

const char *measured(std::uint16_t value)
{
    // These decoders treat only 1 as set. Any other stored value, including 2, prints the plain
    // choice.
    return value == 1 ? "Measure" : "Skip";
}

const char *onOff(std::uint16_t value)
{
    return value == 1 ? "On/Off" : "On";
}

const char *normalReverse(std::uint16_t value)
{
    return value == 1 ? "Normal/Reverse" : "Normal";
}

const char *normalOpen(std::uint16_t value)
{
    return value == 1 ? "Normal/Open" : "Normal";
}

const char *earth3(std::uint16_t value)
{
    // 2 prints 25 A, 1 prints 1 A, and anything else prints Skip.
    return value == 2 ? "Measured At 25 Amps" : value == 1 ? "Measured At 1 Amp" : "Skip";
}

// A stored text as far as the analyzer wrote it: bytes it never wrote (0xFF) print as nothing.
template <std::size_t Size>
std::string written(const char (&text)[Size])
{
    return kv::writtenFieldText(text, Size);
}

const char *typeText(int standard, std::uint16_t type)
{
    switch (standard) {
    case AAMIES1:
    // AAMI profiles have only two kinds: 0 is non-isolated and every other value is isolated.
    case AAMIBAT: return type == 0 ? "Non-Isolated" : "Isolated";
    case VDEBAT:
    // The VDE and IEC 353 battery profiles know only BF and CF, so 0 and 1 both print BF.
    case IEC353BAT: return type == 2 ? "CF" : "BF";
    default: return type == 2 ? "CF" : type == 1 ? "BF" : "B";
    }
}

void appliedPartGroups(const _SAFETY_AUTO &r)
{
    style(kv::fsBold);
    line("Applied Part Groups");
    style(0);
    // The AAMI profiles print at most two groups, the others up to SafetyGroupCount.
    const int groups = r.standard == AAMIES1 || r.standard == AAMIBAT ? 2 : SafetyGroupCount;
    // An off or empty first group prints "None" even when later groups are filled.
    if (r.groups[0].enabled == 0 || r.groups[0].partCount == 0) {
        line("    None");
        return;
    }
    // Printing stops at the first off or empty group. With groups 1 and 3 filled and group 2
    // empty, only group 1 prints.
    for (int i = 0; i < groups && r.groups[i].enabled != 0 && r.groups[i].partCount != 0; ++i) {
        const _SAFETY_AUTO_GROUP &g = r.groups[i];
        line("    Group %d:", i + 1);
        // %8.8s prints at most eight characters, padded to eight.
        line("        Name: %8.8s", written(g.name).c_str());
        line("        Type: %s", typeText(r.standard, g.type));
        line("        Parts: %d", g.partCount);
        // Only the ten names there are, whatever the range says.
        for (int j = g.firstPart; j <= g.lastPart && j < SafetyAppliedPartCount; ++j)
            line("            AP %d - %8.8s", j + 1, written(r.appliedPartNames[j]).c_str());
    }
}

// vde selects the two-valued protective earth and the protocol block. Otherwise the full supply
// conditions and enclosure tests print.
void mainsBody(const _SAFETY_AUTO &r, bool vde)
{
    line("Equipment Class: %s", r.equipmentClass == 0 ? "Class I" : "Class II");
    line("Line Voltage: %s", measured(r.lineVoltage));
    line("Load Current: %s", measured(r.loadCurrent));
    line("Insulation Resistance - Line 1 and 2 to Ground: %s", measured(r.insulationLine));
    line("Insulation Resistance - Applied Parts to Ground: %s", measured(r.insulationAppliedParts));
    line("Protective Earth: %s", vde ? measured(r.protectiveEarth) : earth3(r.protectiveEarth));
    line("Leakage Current: %s", measured(r.leakageCurrent));
    if (r.leakageCurrent == 1 && vde) {
        // 2 prints IEC60601, 1 prints Direct Method, and anything else prints Alternate Method.
        line("    Protocol: %s", r.protocol == 2 ? "IEC60601" : r.protocol == 1 ? "Direct Method" : "Alternate Method");
        line("    Polarity: %s", normalReverse(r.polarity));
        if (r.patientAppliedParts == 1)
            line("    Test Applied Parts");
    } else if (r.leakageCurrent == 1) {
        line("    Device Power: %s", onOff(r.devicePower));
        line("    Polarity: %s", normalReverse(r.polarity));
        line("    Line 2: %s", normalOpen(r.line2));
        line("    Ground: %s", normalOpen(r.ground));
        line("    Test Enclosure and Earth Plus:");
        if (r.patientAppliedParts == 1)
            line("        Patient - Applied Parts");
        if (r.auxiliaryLeakage == 1)
            line("        Auxiliary (Interlead) Leakages");
        if (r.isolatedIO == 1)
            line("        Isolated Signal Inputs/Outputs");
        if (r.exposedMetal == 1)
            line("        Exposed Ungrounded Metal Parts");
    }
    appliedPartGroups(r);
}

void batteryBody(const _SAFETY_AUTO &r)
{
    line("Device Power: %s", onOff(r.devicePower));
    // The battery lines use "Measured"/"Skipped" instead of the measured() wording.
    line("Auxiliary (Interlead) Leakages: %s", r.auxiliaryLeakage == 1 ? "Measured" : "Skipped");
    line("Isolated Signal Inputs/Outputs: %s", r.isolatedIO == 1 ? "Measured" : "Skipped");
    appliedPartGroups(r);
}

void iec61010Body(const _SAFETY_AUTO &r)
{
    line("Line Voltage: %s", measured(r.lineVoltage));
    line("Load Current: %s", measured(r.loadCurrent));
    line("Insulation Resistance: %s", measured(r.insulationLine));
    line("Insulation Resistance - Applied Parts to Ground: %s", measured(r.insulationAppliedParts));
    line("Protective Earth: %s", earth3(r.protectiveEarth));
    line("Leakage Current: %s", measured(r.leakageCurrent));
    // As on the page, the supply conditions print only when leakage is exactly 1.
    if (r.leakageCurrent != 1)
        return;
    line("    Polarity: %s", normalReverse(r.polarity));
    line("    Line 2: %s", normalOpen(r.line2));
    line("    Ground: %s", normalOpen(r.ground));
    if (r.pointToPoint == 1)
        line("    Test Enclosure Point-to-Point");
}

// The body of one sequence: 0, or -1 when a line could not be printed (the job is then aborted).
int body(const _SAFETY_AUTO &r, int number)
{
    // A standard the printout has no wording for prints nothing below the heading.
    if (r.standard >= SafetyStandardCount)
        return 0;
    try {
        style(kv::fsBold);
        // The number prints as given, so printOneSequence may show 0.
        line("SAFETY AUTOSEQUENCE %d", number);
        style(0);
        line("%s", written(r.title1).c_str());
        line("%s", written(r.title2).c_str());
        line("");
        line("Standard: %s", SafetyStandardPrintedNames[r.standard]);
        // Any nonzero userLimits prints the user wording; otherwise the standard's own limit name
        // prints.
        line("Limits Used: %s", r.userLimits != 0 ? "User-Defined Limits" : SafetyStandardLimitNames[r.standard]);
        switch (r.standard) {
        case IEC60601:
        case AAMIES1: mainsBody(r, false); break;
        case VDE0751:
        case IEC62353: mainsBody(r, true); break;
        case IEC601BAT:
        case AAMIBAT: batteryBody(r); break;
        case VDEBAT:
        // The VDE and IEC 353 battery bodies have no settings of their own, only groups.
        case IEC353BAT: appliedPartGroups(r); break;
        case IEC61010: iec61010Body(r); break;
        // A standard below the count without a case prints only the title and limit lines.
        default: break;
        }
        return 0;
    } catch (const BodyFailed &) {
        abortPrint();
        return -1;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

} // namespace

int printHeader()
{
    return printPageHeader("Safety Autosequences");
}

int printOneSequence(const _SAFETY_AUTO *record, int number)
{
    // number may be 0 to SafetyAutoCount. Nothing has been started yet when this refuses the
    // arguments.
    if (!record || number < 0 || number > SafetyAutoCount)
        return -3;
    if (beginPrint() != 0)
        return -1;
    // The heading needs a started job, so it follows beginPrint.
    if (printHeader() != 0)
        return -3;
    // A body failure has already aborted the job, so its code is passed on unchanged.
    if (const int result = body(*record, number); result != 0)
        return result;
    return endPrint() == 0 ? 0 : -1;
}

int printAllSequences(const _SAFETY_AUTO *records, int count)
{
    // count must be 1 to SafetyAutoCount. Nothing has been started yet when this refuses the
    // arguments.
    if (!records || count < 1 || count > SafetyAutoCount)
        return -3;
    if (beginPrint() != 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (printHeader() != 0)
            return -3;
        if (const int result = body(records[i], i + 1); result != 0)
            return result;
        // Resets the line counter so the next sequence's heading starts at the top of its page.
        printJob().currentLine = 0;
        // No page is fed after the last sequence, so three sequences use two new pages.
        if (i + 1 < count) {
            try {
                kv::currentPrinter().NewPage();
                ++printJob().pageCount;
            } catch (...) {
                abortPrint();
                return -1;
            }
        }
    }
    return endPrint() == 0 ? 0 : -1;
}
