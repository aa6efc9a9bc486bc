#pragma once
// Reading equipment records from a delimited text file (a spreadsheet's CSV export): the line
// reader, the splitting of a line into fields, and the run that turns the lines into records with
// repeated device IDs settled one by one. No widget: the import dialogs drive it, and the fuzz
// target runs it over any file.

#include "INSTR/TextLineReader.h"
#include "Platform/DataFileReader.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file line by line as the import does: up to a line feed (not kept), at most
// CsvLineLength characters; the rest of a longer line is skipped and the line marked cut. A UTF-8
// byte-order mark at the file's start is not part of the first line. The file is opened through
// kv::DataFileReader: anything but a regular file does not open. A file the user picks has no
// largest size: the import reads what it needs and leaves the rest unread.
//
// What bounds a read is the line: a run of more than LongestLine characters without a line feed is
// taken as the end of the text. No spreadsheet writes such a line; it is what a file that is not
// text holds (a preallocated or sparse file reads as zeros without end), and skipping it would read
// the whole file to find the next line. The reader then stops as at the end of the file and says so
// (stoppedInLongLine), with the line's first characters as its last line.
class CsvLineReader {
public:
    static constexpr std::size_t CsvLineLength = 4095;
    static constexpr std::uint64_t LongestLine = TextLineReader::LongestLine; // one bound for every text reader

    explicit CsvLineReader(const std::string &path);

    bool isOpen() const { return source_.isOpen(); }
    // Why the file did not open, or a read that failed (Unreadable) once it had.
    kv::DataFileReader::Status status() const { return source_.status(); }
    // Whether a read has met the end of the file; every read counts, also the one that meets it
    // and gives an empty line.
    bool atEnd() const { return atEnd_; }
    // Whether the reader stopped in a line longer than LongestLine, leaving the rest unread.
    bool stoppedInLongLine() const { return stoppedInLongLine_; }
    // The next line; empty at the end of the file. cut is set when the line was longer.
    std::string next(bool &cut);

private:
    // The next block of the file into buffer_; false at its end or after a failed read.
    bool fill();

    kv::DataFileReader source_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;   // the next character in buffer_
    std::size_t held_ = 0; // characters in buffer_
    bool atEnd_ = false;
    bool stoppedInLongLine_ = false;
};

// Splits a line into fields: entry 0 is the empty string, then the fields, each trimmed of blanks
// and control characters; returns the number of fields. Without quotes the delimiter separates
// fields (a final empty field is not produced). With quotes a field that opens with a quotation mark
// runs to its closing mark, delimiters inside it included (two marks in a row stand for one mark;
// a mark that is never closed runs to the line's end); an unquoted field is kept as it stands.
int splitLine(std::string_view line, char delimiter, bool quotes, std::vector<std::string> &fields);

// The record fields a column can feed, in the order of the mapping dialog and its settings keys.
enum CsvField { CsvDeviceId, CsvDescription, CsvManufacturer, CsvModel, CsvCustom1, CsvCustom2, CsvCustom3, CsvTestProc };
inline constexpr int CsvFieldCount = 8;

struct CsvImportOptions {
    std::string fileName;
    char delimiter = ',';
    int startRow = 1;
    bool quotes = false;
};

struct CsvImportOutcome {
    bool opened = false;
    kv::DataFileReader::Status status = kv::DataFileReader::Status::Missing; // why it did not open
    bool cancelled = false;
    // A line had another number of fields than the start row, was cut, or ran on without a line
    // feed past the longest line (the rest of the file then unread).
    bool malformed = false;
    bool truncated = false;    // a device ID was longer than 17 characters
    bool moreThanLimit = false; // a further line with a device ID stood after the 18,432nd record
    std::vector<TequipRec> records;
};

// One import run. columns holds, per CsvField, the column that feeds it (0 none); startRowColumns
// is the field count of the start row. For a device ID already taken (the same first 17 characters
// without regard to case) duplicate() is asked: it gives false to skip the line, or true after it
// may have changed the ID, which is then tested again. step() runs after each record taken;
// cancelled() is asked before each line.
struct CsvImportRun {
    std::function<bool(std::string &deviceId)> duplicate;
    std::function<void()> step;
    std::function<bool()> cancelled;

    CsvImportOutcome run(const CsvImportOptions &options, const std::array<int, CsvFieldCount> &columns,
                         int startRowColumns) const;
};
