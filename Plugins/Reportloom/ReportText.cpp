/*
 * Produces the lines of a record's text report, appended to a ReportLines vector. The instruction
 * tables are read from the two files as raw 44-byte records. A procedure item's step word picks an
 * entry in the master or the proprietary table, and a step outside both gives the blank
 * instruction. Fixed-width number helpers and result-letter words supply the columns.
 * generateRecordReport chains the banner, the header, the sections whose flags are set and the
 * closing lines, while generateProcDataFromFiles reads the tables itself and reports failures in
 * boxes.
 */
#include "Plugins/Reportloom/ReportText.h"

#include "INSTR/InstrTable.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Plugins/Reportloom/InstructionTableFiles.h"
#include "Plugins/Reportloom/SafetyForm.h"
#include "Plugins/Reportloom/TextTables.h"

#include "Platform/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Steps 1 to kLastMasterStep index the master table at step - 1; steps above it up to
// kLastProprietaryStep index the proprietary table at step - kLastMasterStep - 1, which allows up
// to 3072 entries.
constexpr unsigned kLastMasterStep = 32768;
constexpr unsigned kLastProprietaryStep = 35840;
constexpr char kProcedureErrorCaption[] = "Error Generating Procedure Data";

InstructionRecord blankInstruction()
{
    // Zero-initialised, then bytes 2 to 42 are set to blanks; bytes 0 and 1 (category and op code)
    // and the last byte stay 0, so the text stays NUL-ended.
    InstructionRecord blank{};
    std::memset(blank.data() + 2, ' ', 41);
    return blank;
}

bool readTable(const std::string &path, std::vector<InstructionRecord> &table)
{
    std::vector<TInstr> entries;
    // A nonzero result is a failure and leaves the table untouched.
    if (readInstructionFile(entries, path) != 0)
        return false;
    table.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        _instructionStruct record;
        entries[i].toRecord(record);
        // Each entry is converted to the instruction struct and its bytes are copied as they are
        // into the 44-byte record.
        std::memcpy(table[i].data(), &record, sizeof record);
    }
    return true;
}

} // namespace

InstructionRecord InstructionTables::lookup(unsigned step) const
{
    // The size test keeps a step inside its range but past the loaded entries from reading beyond
    // the table; for example, step 32770 reads proprietary[1], and step 0 falls through to the
    // blank instruction.
    if (step >= 1 && step <= kLastMasterStep && step - 1 < master.size())
        return master[step - 1];
    if (step > kLastMasterStep && step <= kLastProprietaryStep && step - kLastMasterStep - 1 < proprietary.size())
        return proprietary[step - kLastMasterStep - 1];
    return blankInstruction();
}

bool readInstructionTables(InstructionTables &tables)
{
    // The tables are reset first, so nothing from an earlier read survives; without the master
    // file the result is true with masterPresent false, and the proprietary file is not looked at.
    tables = InstructionTables{};
    const std::string master = masterTablePath();
    if (!kv::fileExists(master))
        return true;
    tables.masterPresent = true;
    if (!readTable(master, tables.master))
        return false;
    // Without the proprietary table every analyzer step reads as the blank instruction.
    const std::string proprietary = proprietaryTablePath();
    // A directory at the proprietary path is also handed to readTable, so its outcome decides the
    // result instead of being skipped.
    if (kv::fileExists(proprietary) || kv::directoryExists(proprietary))
        return readTable(proprietary, tables.proprietary);
    return true;
}

// --- numbers -----------------------------------------------------------------------------------

void byte_to_2digits(unsigned value, char *out)
{
    // out needs 3 bytes; for example, 7 gives "07".
    if (value > 99) {
        out[0] = out[1] = '*';
    } else {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
    }
    out[2] = 0;
}

void word_to_str(unsigned value, char *out)
{
    if (value > 99999) {
        // The copy includes the NUL, so 6 bytes are written as in the normal case.
        std::memcpy(out, "*****", 6);
        return;
    }
    std::memset(out, ' ', 5);
    int position = 4;
    // Digits fill from the right; any value up to 99999 has at most five, so 42 gives "   42" and
    // 0 gives "    0".
    do {
        out[position--] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && position >= 0);
    out[5] = 0;
}

void insert_decimal(char *text, unsigned kind)
{
    // Kinds above 2 are treated as 2; whole is then 4, 3 or 2.
    kind = std::min(kind, 2u);
    const int whole = 4 - static_cast<int>(kind); // characters before the point
    char result[7];
    std::memcpy(result, text, whole);
    result[whole] = '.';
    std::memcpy(result + whole + 1, text + whole, 5 - whole);
    result[6] = 0;
    // From the units digit rightwards blanks become '0'; for example, "   42" with kind 1 becomes
    // "   .42" and then "  0.42", and "    5" with kind 2 becomes " 0.005".
    for (int i = whole - 1; i < 6; ++i)
        if (result[i] == ' ')
            result[i] = '0';
    // All 7 bytes go back, so text must hold at least 7.
    std::memcpy(text, result, 7);
}

std::string decimalText(unsigned value, unsigned kind)
{
    // The buffer holds the 7 bytes insert_decimal writes back.
    char text[8];
    word_to_str(value, text);
    insert_decimal(text, kind);
    return text;
}

void padSpace(std::string &s, int n)
{
    // A text already n characters long or longer is left unchanged.
    if (static_cast<int>(s.size()) < n)
        s.insert(0, n - s.size(), ' ');
}

void padZero(std::string &s, int n)
{
    if (static_cast<int>(s.size()) < n)
        s.insert(0, n - s.size(), '0');
}

std::string secondsToTime(unsigned seconds)
{
    // Hours are not limited to a day, so 90061 gives "25:01:01", and more than 99 hours gives more
    // than two digits.
    std::string hours = std::to_string(seconds / 3600);
    std::string minutes = std::to_string(seconds % 3600 / 60);
    std::string rest = std::to_string(seconds % 60);
    padZero(hours, 2);
    padZero(minutes, 2);
    padZero(rest, 2);
    return hours + ":" + minutes + ":" + rest;
}

std::string ecgResult(char letter)
{
    switch (letter) {
    // Every word is six characters wide to keep the RESULT column aligned; an unknown letter gives
    // six blanks.
    case 'P': return " PASS ";
    case 'F': return " FAIL ";
    case 'S': return " SKIP ";
    case 'C': return "REPAIR";
    default: return "      ";
    }
}

std::string procResult(char letter)
{
    // An unknown letter gives an empty result word.
    switch (letter) {
    case 'P': return "PASS";
    case 'F': return "FAIL";
    case 'S': return "SKIP";
    case 'C': return "REPAIR";
    case 'K': return "OK";
    default: return "";
    }
}

std::string getProcTask(char opCode, const char *text)
{
    // An entry the analyzer never wrote (an empty one, or the rest of a short text) holds 0xFF.
    const std::string whole = kv::writtenFieldText(text, 42);
    // std::strchr would find the terminating NUL for op code 0, so 0 is excluded explicitly and
    // goes to the TAB branch instead.
    if (opCode != 0 && std::strchr("AEIKP", opCode))
        return whole;
    const std::size_t tab = whole.find('\t');
    // For example, "X\tY" under any other op code gives "Y".
    return tab == std::string::npos ? whole : whole.substr(tab + 1);
}

// --- sections ----------------------------------------------------------------------------------

void generateHeader(const KVI &kvi, const TEST_REC &record, ReportLines &lines)
{
    // Fields are inserted as recordText gives them, without trimming, so their padding carries
    // into the layout.
    lines.insert(lines.end(), {
        "",
        "                    Test Report",
        "",
        "            KV480: " + recordText(kvi.serialNumber) + " Ver.: " + recordText(kvi.firmwareVersion),
        "             I.D.: " + recordText(kvi.analyzerId),
        "",
        "            Device ID: " + recordText(record.deviceId),
        "            Parent ID: " + recordText(record.parentId),
        "            Date/Time: " + recordText(record.date) + " " + recordText(record.time),
        "",
        "Descrip.:   " + recordText(record.description) + "  Make:  " + recordText(record.make),
        "Serial No.: " + recordText(record.serialNo) + "  Model: " + recordText(record.model),
        "Facility:   " + recordText(record.facility) + "  Loc.:  " + recordText(record.location),
        "",
        "Tech Code:  " + recordText(record.techCode),
        "Tech Time:  " + secondsToTime(record.techTime),
        "",
    });
}

void generateECG(const TEST_REC &record, ReportLines &lines)
{
    lines.push_back("********************* ECG TEST **********************");
    lines.push_back("                   ECG AUTOSEQ: " + std::to_string(record.ecgAutoseq));
    lines.push_back("");
    lines.push_back("STEP ---------- WAVEFORM -----------   SCALE   RESULT");
    // All 24 ECG step slots are checked; a slot with code 0 is skipped but numbering still uses k
    // + 1, so the numbers show gaps.
    for (int k = 0; k < 24; ++k) {
        const ECG_STEP &step = record.ecgSteps[k];
        if (step.code == 0)
            continue;
        std::string number = std::to_string(k + 1);
        // Padded to width 2 so one-digit step numbers line up under "STEP".
        padSpace(number, 2);
        lines.push_back(" " + number + "  " + ecgWaveName(step.code) + "   " + ecgScaleName(step.code) + "   " +
                        ecgResult(step.result));
    }
    lines.push_back("");
    lines.push_back("COMMENT:");
    lines.push_back(recordText(record.ecgComment));
}

void generateProcData(const KVI &kvi, const TEST_REC &record, const std::vector<PR_DATA> &items,
                      const InstructionTables &tables, ReportLines &lines)
{
    std::string number = std::to_string(record.procNumber);
    // The procedure number is zero-padded to three digits, so 7 gives "007".
    padZero(number, 3);
    lines.insert(lines.end(), {
        "",
        "*********************** PROCEDURE **********************",
        "",
        "PROCEDURE TYPE: " + sequenceName(record.procType),
        "PROCEDURE No.:  " + number,
        "",
        "STEP ---------------- TASK ------------------     RESULT",
    });
    // Without the master table only the heading lines above are written.
    if (!tables.masterPresent)
        return;
    // Items are read only below both the announced count and the number actually received, so a
    // short download never reads past items.
    const std::size_t received = std::min<std::size_t>(kvi.itemCount, items.size());
    int n = 0;
    // The range firstItem to lastItem is inclusive, and n counts every position, so skipped items
    // leave gaps in the step numbers; if lastItem is below firstItem nothing is written.
    for (unsigned i = record.firstItem; i <= record.lastItem; ++i) {
        ++n;
        // Steps 0 and above kLastProprietaryStep are skipped; a step in range but past its table's
        // entries is written with the blank instruction.
        if (i < received && items[i].step >= 1 && items[i].step <= kLastProprietaryStep) {
            const InstructionRecord instruction = tables.lookup(items[i].step);
            std::string step = std::to_string(n);
            padSpace(step, 3);
            // Byte 1 of the record is the op code and the task text starts at byte 2.
            lines.push_back(step + "  " + getProcTask(instruction[1], instruction.data() + 2));
            // Each step has a second line: the item's own text, "..." and the result word.
            lines.push_back("       " + recordText(items[i].text) + "..." + procResult(items[i].result));
        }
    }
}

void generateProcDataFromFiles(const KVI &kvi, const TEST_REC &record, const std::vector<PR_DATA> &items,
                               ReportLines &lines)
{
    // Any exception while reading or generating is caught, and lines appended before it stay in
    // the report.
    try {
        InstructionTables tables;
        if (!readInstructionTables(tables)) {
            kv::messageBox("An error occurred opening Instruction data file.", kProcedureErrorCaption,
                           kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            // Clearing masterPresent after a failed read means only the headings are written, even
            // if part of a table was loaded.
            tables.masterPresent = false;
        }
        generateProcData(kvi, record, items, tables, lines);
    } catch (...) {
        kv::messageBox("An unspecified error occurred generating the procedure data.", kProcedureErrorCaption,
                       kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    }
}

ReportLines generateRecordReport(const KVI &kvi, const TEST_REC &record, int dataIndex,
                                 const std::vector<PR_DATA> &items, const InstructionTables &tables)
{
    ReportLines lines;
    // dataIndex is 0-based and the banner numbers records from 1.
    lines.push_back("***************** TEST RECORD No. " + std::to_string(dataIndex + 1) + " *****************");
    generateHeader(kvi, record, lines);
    // The sections always appear in this order, each only when its flag is set; the procedure
    // section uses the tables passed in, not the files.
    if (record.safetyPresent)
        generateSafety(record, lines);
    if (record.ecgPresent)
        generateECG(record, lines);
    if (record.procPresent)
        generateProcData(kvi, record, items, tables, lines);
    // The closing lines are written for every record, whatever sections it has.
    lines.insert(lines.end(), {
        "",
        "DEVICE ID: " + recordText(record.deviceId),
        record.verdict ? "THIS EQUIPMENT HAS PASSED" : "THIS EQUIPMENT HAS FAILED",
        "",
        "",
        "Technician:____________________________ Date:________________",
        "",
    });
    return lines;
}
