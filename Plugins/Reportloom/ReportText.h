#pragma once
// The text report of a test record, line by line, laid out for a fixed-pitch font: banner, header,
// the safety section (SafetyForm.h), the ECG section, the procedure section and the closing lines.
//
// These are plain functions of a record, the identification block, the items received with it and
// the instruction tables, so that the viewer and the data import plug-in's export build the same
// text. Every downloaded value that indexes a table is checked: a value past a table gives the
// text the report shows for an unknown entry, never a read past the table.

#include "Plugins/Reportloom/TestRecords.h"

#include <array>
#include <string>
#include <vector>

using ReportLines = std::vector<std::string>;

// One 44-byte instruction record: category, op code, text (NUL-ended inside its 42 bytes).
using InstructionRecord = std::array<char, INSTRUCTION_RECORD_SIZE>;

// The two instruction tables that name procedure steps. A table that was not read is empty; a step
// that names an entry past the end of its table uses the blank instruction (category 0, op code 0,
// 41 blanks).
struct InstructionTables {
    bool masterPresent = false; // "DATA\mit.tmp" exists: step lines are written
    std::vector<InstructionRecord> master;
    std::vector<InstructionRecord> proprietary;

    // The entry a step word names, or the blank instruction.
    InstructionRecord lookup(unsigned step) const;
};

// Reads "DATA\mit.tmp" and "DATA\pit.tmp" beside the program. A missing pit.tmp leaves the
// proprietary table empty. Returns false when a table that exists cannot be read.
bool readInstructionTables(InstructionTables &tables);

// --- numbers -----------------------------------------------------------------------------------
// Two digits and a NUL; "**" for a value above 99.
void byte_to_2digits(unsigned value, char *out);
// Five characters right-aligned with leading blanks, the last digit always written, and a NUL;
// "*****" for a value above 99999.
void word_to_str(unsigned value, char *out);
// On a 5-character word_to_str result (text holds at least 7 bytes): inserts the decimal point for
// tenths (kind 0), hundredths (1) or thousandths (2), giving 6 characters and a NUL; the blanks from
// the units digit rightwards become '0'.
void insert_decimal(char *text, unsigned kind);
// word_to_str then insert_decimal, as one 6-character text.
std::string decimalText(unsigned value, unsigned kind);
void padSpace(std::string &s, int n);
void padZero(std::string &s, int n);
std::string secondsToTime(unsigned seconds);

std::string ecgResult(char letter);
std::string procResult(char letter);
// The task of an instruction: the whole text for op codes 'A', 'E', 'I', 'K', 'P', else the part
// after its first TAB (the whole text when there is none). text is read up to 42 bytes, and up to
// its first 0xFF: an empty entry has no task.
std::string getProcTask(char opCode, const char *text);

// --- sections ----------------------------------------------------------------------------------
void generateHeader(const KVI &kvi, const TEST_REC &record, ReportLines &lines);
void generateECG(const TEST_REC &record, ReportLines &lines);
// The step lines are written only when tables.masterPresent. Only items below both the
// identification block's item count and items.size() are read.
void generateProcData(const KVI &kvi, const TEST_REC &record, const std::vector<PR_DATA> &items,
                      const InstructionTables &tables, ReportLines &lines);

// The whole report of one record; dataIndex is its place in the downloaded list (shown from 1).
ReportLines generateRecordReport(const KVI &kvi, const TEST_REC &record, int dataIndex,
                                 const std::vector<PR_DATA> &items, const InstructionTables &tables);

// The procedure section with its tables read from the files; the two failures of reading them are
// reported in boxes captioned "Error Generating Procedure Data" and end the section there.
void generateProcDataFromFiles(const KVI &kvi, const TEST_REC &record, const std::vector<PR_DATA> &items,
                               ReportLines &lines);
