/*
 * Builds one MUP line for each test record. generateMupLine numbers the record as index + 1 and
 * joins three parts: a header of key fields and the top of the sheet, a body of report lines, and
 * a trailer. The body holds the safety, ECG and procedure sections; procedure steps are looked up
 * in the instruction tables only when masterPresent is set. An exception while building the
 * procedure section is shown in a message box, and the line is still written with the sections
 * made so far. mupLine quotes each item after mupItem has replaced its quotes and line breaks.
 */
#include "Plugins/Importbridge/Export/MupRecord.h"

#include "Platform/DateText.h"
#include "Platform/FormatFloat.h"
#include "Platform/MessageBox.h"
#include "Plugins/Importbridge/Export/MupSafetyForm.h"
#include "Plugins/Reportloom/TextTables.h"

#include <algorithm>
#include <cstring>

namespace importbridge {

namespace {

// Highest item step that generateProcData looks up in the instruction tables; larger steps, and
// step 0, are left off the sheet.
constexpr unsigned LastProprietaryStep = 35840;
// The item that ends a line of the sheet; mupLine also writes it as the line's final item, with no
// comma after it.
const std::string SheetLineEnd = "~";

// Strips blanks only, not tabs; an empty or all-blank text gives an empty string, and "  AB "
// gives "AB".
std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Characters from..to (counted from 1) of a text, as far as it reaches.
std::string characters(const std::string &text, std::size_t from, std::size_t to)
{
    // substr clips at the end of the text, so characters("2014", 3, 4) gives "14", while
    // characters("14", 3, 4) gives an empty string because from is past the end.
    return from > text.size() ? std::string() : text.substr(from - 1, to - from + 1);
}

std::string verdictText(const TEST_REC &record)
{
    // Any nonzero verdict counts as a pass.
    return record.verdict != 0 ? "PASS" : "FAIL";
}

// The step counter: two digits at least, all of them above 99.
std::string stepNumber(unsigned n)
{
    std::string text = std::to_string(n);
    padZero(text, 2);
    return text;
}

} // namespace

std::string mupDate(const TEST_REC &record)
{
    // The layout is told by the field as stored, the parts are taken from the trimmed text.
    const auto first = static_cast<unsigned char>(record.date[0]);
    const std::string date = trimmed(recordText(record.date));
    std::string day, month, year;
    // A letter in the first byte means "Jan 05 2014" (month 1-3, day 5-6, year 8-11); a blank in
    // the third byte means "05 Jan 2014"; anything else is read as "2014 Jan 05".
    if (first >= 'A') {
        day = characters(date, 5, 6), month = characters(date, 1, 3), year = characters(date, 8, 11);
    } else if (record.date[2] == ' ') {
        day = characters(date, 1, 2), month = characters(date, 4, 6), year = characters(date, 8, 11);
    } else {
        day = characters(date, 10, 11), month = characters(date, 6, 8), year = characters(date, 1, 4);
    }
    // A known month name becomes its number, so "Jan" becomes "1" and then "01" after padding; an
    // unknown name is kept.
    if (const int number = kv::monthFromShortName(month); number != 0)
        month = std::to_string(number);
    padZero(day, 2);
    padZero(month, 2);
    // Only the last two digits of the year are kept: "Jan 05 2014" gives "01/05/14".
    return month + "/" + day + "/" + characters(year, 3, 4);
}

std::string techHours(const TEST_REC &record)
{
    return kv::formatFloat("#0.0##", record.techTime / 3600.0);
}

std::string sequenceText(const TEST_REC &record, const std::vector<std::uint8_t> &testProcedures)
{
    std::string text;
    if (record.procNumber != 0) {
        // Each procedure owns a 264-byte block in the test procedures, with its title first;
        // procedure 3 starts at byte (3 - 1) * 264 = 528.
        const std::size_t offset = static_cast<std::size_t>(record.procNumber - 1) * TEST_PROCEDURE_BLOCK;
        // The title is read only when the procedure is within the 500 and the download holds its
        // whole 42-byte title slot; otherwise the text stays empty.
        if (record.procNumber <= TEST_PROCEDURES && offset + TEST_PROCEDURE_TITLE <= testProcedures.size()) {
            const char *title = reinterpret_cast<const char *>(testProcedures.data() + offset);
            // strnlen stops at the NUL or at 42 bytes, whichever comes first, so a title without a
            // NUL is read only up to the end of its slot.
            text.assign(title, strnlen(title, TEST_PROCEDURE_TITLE));
        }
    } else if (record.safetyAutoseq != 0) {
        text = "AUTOSEQ " + std::to_string(record.safetyAutoseq);
    } else {
        text = "MANUAL TEST";
    }
    // mupLine separates items with commas, and every comma in the sequence text is written as a
    // dash.
    std::replace(text.begin(), text.end(), ',', '-');
    return text;
}

std::vector<std::string> generateMupHeader(const KVI &kvi, const TEST_REC &r, int n,
                                           const std::vector<std::uint8_t> &testProcedures)
{
    const std::string date = mupDate(r);
    const std::string time = recordText(r.time);
    const std::string sequence = trimmed(sequenceText(r, testProcedures));
    const std::string number = std::to_string(n);
    const std::string &E = SheetLineEnd;
    return {
        trimmed(recordText(r.deviceId)), "3", date, time, verdictText(r), trimmed(recordText(r.techCode)), sequence,
        trimmed(recordText(r.make)), trimmed(recordText(r.location)), trimmed(recordText(r.model)),
        trimmed(recordText(r.serialNo)), techHours(r), "", " MedTester REC #", number, E, E,
        "SEQUENCE:", "CHECKLIST", sequence, E, E,
        "KV480 RECORD No.: " + number, E,
        "Date    : ", date, E,
        "Time    : ", time, E,
        "KV480 ID: " + trimmed(recordText(kvi.analyzerId)), E, E,
        "--- Equipment Information ---", E,
        "Control Number: ", recordText(r.deviceId), E,
        "Description   : ", recordText(r.description), E,
        "Manufacturer  : ", recordText(r.make), E,
        "Model         : ", recordText(r.model), E,
        "Serial Number : ", recordText(r.serialNo), E,
        "Location      : ", recordText(r.location), E,
        "Facility      : ", recordText(r.facility), E, E,
        "Work Order: ______________________", E,
        "Technician ID : ", recordText(r.techCode), E,
        "Overall Result: ", verdictText(r), E, E, E,
    };
}

std::vector<std::string> generateMupTrailer(int n)
{
    return {"Signature: _________________________ Date: __________________ ", SheetLineEnd, SheetLineEnd,
            "END OF KV480 RECORD " + std::to_string(n)};
}

ReportLines generateECG(const TEST_REC &record)
{
    ReportLines lines = {
        "ECG TEST --------------------------------------------",
        "AUTOSEQ.: " + std::to_string(record.ecgAutoseq),
        "STEP ---------- WAVEFORM -----------   SCALE   RESULT",
    };
    // Only steps with a nonzero code are listed, each numbered by its slot, so gaps keep their
    // numbers: codes in slots 0 and 2 give steps 01 and 03.
    for (unsigned s = 0; s < 24; ++s) {
        const ECG_STEP &step = record.ecgSteps[s];
        if (step.code != 0)
            lines.push_back(stepNumber(s + 1) + "   " + ecgWaveName(step.code) + "   " + ecgScaleName(step.code) + "   " +
                            ecgResult(step.result));
    }
    lines.insert(lines.end(), {"", "COMMENT:", recordText(record.ecgComment)});
    return lines;
}

ReportLines generateProcData(const TEST_REC &record, const MupSources &sources)
{
    // Pads the procedure number to three digits, so 7 becomes "007".
    std::string number = std::to_string(record.procNumber);
    padZero(number, 3);
    ReportLines lines = {
        "",
        "PROCEDURE ----------------------------------------------",
        "PROCEDURE TYPE: " + sequenceName(record.procType),
        "PROCEDURE No.:  " + number,
        "STEP ---------------- TASK ------------------     RESULT",
    };
    // Without the instruction tables, the section ends after its heading lines.
    if (!sources.instructions.masterPresent)
        return lines;
    // Items are read only below both the block's count and the number received; a count of 300
    // with 250 items received reads indices 0-249.
    const std::size_t received = std::min<std::size_t>(sources.kvi.itemCount, sources.items.size());
    unsigned n = 0;
    // n counts every index in firstItem..lastItem, skipped ones included, so step numbers follow
    // positions within the record's range.
    for (unsigned i = record.firstItem; i <= record.lastItem; ++i) {
        ++n;
        if (i >= received)
            continue;
        const PR_DATA &item = sources.items[i];
        if (item.step == 0 || item.step > LastProprietaryStep)
            continue;
        const InstructionRecord instruction = sources.instructions.lookup(item.step);
        lines.push_back(stepNumber(n) + "  " + getProcTask(instruction[1], instruction.data() + 2));
        // The second line of each item, indented under the task, holds the item's text and its
        // result.
        lines.push_back("       " + recordText(item.text) + "..." + procResult(item.result));
    }
    return lines;
}

ReportLines generateMupBody(const TEST_REC &record, const MupSources &sources)
{
    ReportLines lines;
    if (record.safetyPresent)
        importbridge::generateSafety(record, lines); // not the report's form
    if (record.ecgPresent) {
        const ReportLines ecg = generateECG(record);
        lines.insert(lines.end(), ecg.begin(), ecg.end());
    }
    if (record.procPresent) {
        try {
            const ReportLines procedure = generateProcData(record, sources);
            lines.insert(lines.end(), procedure.begin(), procedure.end());
        } catch (...) {
            // The record's line is still written, with the lines made so far.
            kv::messageBox("An unspecified error occurred generating the procedure data.",
                           "Error Generating Procedure Data", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        }
    }
    return lines;
}

std::string mupItem(const std::string &text)
{
    std::string item = text;
    for (char &c : item) {
        if (c == '"')
            c = '\'';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return item;
}

std::string mupLine(const std::vector<std::string> &header, const ReportLines &body,
                    const std::vector<std::string> &trailer)
{
    const auto quoted = [](const std::string &text) { return "\"" + mupItem(text) + "\","; };
    std::string line;
    for (const std::string &item : header)
        line += quoted(item);
    for (const std::string &text : body) {
        if (!text.empty())
            line += quoted(text);
        line += quoted(SheetLineEnd);
    }
    for (const std::string &item : trailer)
        line += quoted(item);
    return line + "\"" + SheetLineEnd + "\"";
}

std::string generateMupLine(const TEST_REC &record, int index, const MupSources &sources)
{
    // Header and trailer both carry index + 1, so the record at index 0 is numbered 1.
    return mupLine(generateMupHeader(sources.kvi, record, index + 1, sources.testProcedures),
                   generateMupBody(record, sources), generateMupTrailer(index + 1));
}

} // namespace importbridge
