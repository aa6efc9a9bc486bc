#pragma once
// One line of a Reroduvi32 MUP file: the record sheet of one test record, as Reroduvi32 reads it.
//
// A line is a run of items, each in double quotes and followed by a comma: the 67 header items (the
// record's key fields and the top of the sheet), the report text (each line an item and a "~"
// item, which ends a line of the sheet; an empty report line only the "~" item), the four trailer
// items, and a last "~" item without a comma. The file holds one such line per record, each ended
// by CR LF, in download order.
//
// Reroduvi32 splits a line at its quotes, so no item may hold one: a double quote inside an item is
// written as a single quote, and CR and LF, which would end the line, as blanks.
//
// Everything here reads only what was received: texts up to their NUL or the end of their field,
// a procedure's title only from this download's test procedures, steps only from this download's
// instruction tables, and items only below both the identification block's count and the items
// received.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace importbridge {

constexpr int TEST_PROCEDURES = 500;
constexpr int TEST_PROCEDURE_BLOCK = 264; // a procedure's title (41 characters and NUL) comes first
constexpr int TEST_PROCEDURE_TITLE = 42;

// What one download brought for the record sheets beside the records themselves.
struct MupSources {
    KVI kvi{};
    std::vector<PR_DATA> items;        // as received (the identification block's count)
    std::vector<std::uint8_t> testProcedures; // the 500 blocks of GTSP, or fewer bytes
    InstructionTables instructions;    // masterPresent when the two tables came with the records
};

// The test date as MM/DD/YY from any of the three forms the analyzer stores ("Jan 05 2014",
// "05 Jan 2014", "2014 Jan 05"); months "Jan" to "Dec" in any case, whatever the machine's locale.
// A month that is no such name is kept as it stands.
std::string mupDate(const TEST_REC &record);
// The technician's time in hours, "#0.0##": 5400 s "1.5", 100 s "0.028", 0 s "0.0".
std::string techHours(const TEST_REC &record);
// The procedure's title (empty above 500 or when the download has no block for it), else
// "AUTOSEQ n" for a safety autosequence, else "MANUAL TEST"; every comma becomes "-".
std::string sequenceText(const TEST_REC &record, const std::vector<std::uint8_t> &testProcedures);

// The items of a record at its place n (from 1) in the download.
std::vector<std::string> generateMupHeader(const KVI &kvi, const TEST_REC &record, int n,
                                           const std::vector<std::uint8_t> &testProcedures);
std::vector<std::string> generateMupTrailer(int n);
// The report text: the safety, ECG and procedure sections, each when the record holds it.
ReportLines generateMupBody(const TEST_REC &record, const MupSources &sources);
ReportLines generateECG(const TEST_REC &record);
ReportLines generateProcData(const TEST_REC &record, const MupSources &sources);

// An item as written between its quotes.
std::string mupItem(const std::string &text);
// The line (without its CR LF) from the three parts.
std::string mupLine(const std::vector<std::string> &header, const ReportLines &body,
                    const std::vector<std::string> &trailer);
// The whole line of the record at index (from 0).
std::string generateMupLine(const TEST_REC &record, int index, const MupSources &sources);

} // namespace importbridge
