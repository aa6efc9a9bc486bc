#pragma once
// Saved reports: the names of report files, which records go into which file, the CSV index, and
// reading a saved report back. Plain functions over records so that every rule is tested alone.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Removes blanks and \ / : * ? " < > |.
std::string stripSpecialChars(std::string s);

// name.yyyy_mm_dd.hh_mm_ss.extension from a Device ID or Parent ID, the record's date and time.
// The date may be month first ("Jan 05 2004"), day first ("05 Jan 2004") or year first
// ("2004 Jan 05"); a short or garbled date or time gives empty parts, never an error.
std::string createFileName(const std::string &name, const std::string &date, const std::string &extension,
                           const std::string &time);

// One text file of a save: its name and the records (positions in the viewer's list) it holds.
struct ReportFile {
    std::string name;
    std::vector<int> records;
};
// The files of a text save. Not linked: one per record, named from its Device ID. Linked: adjacent
// records with one Parent ID share a file named from the Parent ID and the first record's date
// and time; a record without a Parent ID gets a file of its own, named from its Device ID.
std::vector<ReportFile> textFilePlan(const std::vector<TEST_REC> &records, bool linked);

// Names already written in one save: a name that comes again gets "-2", "-3" ... before its
// extension, so that no report of the save replaces another.
class SaveNames {
public:
    std::string unique(const std::string &name);

private:
    std::set<std::string> used_;
};

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a double quote or a line
// break; otherwise as it is.
std::string csvField(const std::string &text);
// The first line of the CSV index.
std::string csvTitleLine(const KVI &kvi, const std::string &now);
// One record's line; textFile is the full path of its text report.
std::string csvRecordLine(const TEST_REC &record, const std::string &textFile);

// Writes report lines as a text file with CR LF line ends; false when it cannot be written.
bool writeReportFile(const std::string &path, const ReportLines &lines);
// The largest saved report read: the reports of all 170 records the analyzer keeps take a few
// megabytes.
constexpr std::uint64_t LargestSavedReport = 16 << 20;

// Reads a saved report: one report line per file line; a line longer than 1025 characters goes on
// as the next report line. Throws std::runtime_error when the file cannot be opened (missing, not a
// regular file, or larger than LargestSavedReport).
ReportLines readSavedReport(const std::string &path);
