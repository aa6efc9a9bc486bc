/*
 * Reads a delimited text file into equipment records. CsvLineReader pulls the file in 64 KiB
 * blocks, keeping a read position (at_) and a fill count (held_) into one reused buffer. splitLine
 * turns each line into 1-based fields. CsvImportRun::run skips the lines before the start row,
 * then maps columns onto TequipRec fields until the line count or record limit ends it. Each
 * device ID is cut to 17 characters and checked against the IDs already taken, and a repeat goes
 * to the duplicate callback. Past the limit it reads on only to learn whether another ID line
 * follows.
 */
#include "Plugins/Assetbook/EquipCsv.h"

#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr std::size_t ReadBlock = 65536;

} // namespace

CsvLineReader::CsvLineReader(const std::string &path)
    : source_(path, kv::DataFileReader::NoSizeLimit), buffer_(ReadBlock)
{
    // An unopened or empty file leaves atEnd_ false here; the first next() call then fails to fill
    // and sets it.
    if (!fill())
        return;
    // A byte-order mark only at the very start.
    if (held_ >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF')
        at_ = 3;
}

bool CsvLineReader::fill()
{
    at_ = 0;
    // A closed source or a failed read gives 0, the same as the end of the file.
    held_ = source_.isOpen() ? source_.read(buffer_.data(), buffer_.size()) : 0;
    return held_ > 0;
}

std::string CsvLineReader::next(bool &cut)
{
    cut = false;
    std::string line;
    if (atEnd_)
        return line;
    // Counts the skipped part too, so cut and LongestLine judge the whole line, not just the kept
    // part.
    std::uint64_t length = 0; // the whole line's, kept or skipped
    for (;;) {
        if (at_ == held_ && !fill()) {
            atEnd_ = true;
            return line;
        }
        const char *first = buffer_.data() + at_;
        const std::size_t available = held_ - at_;
        const void *feed = std::memchr(first, '\n', available);
        // run is the count before the line feed, or the rest of the block when the feed lies in a
        // later block.
        const std::size_t run = feed ? static_cast<std::size_t>(static_cast<const char *>(feed) - first) : available;
        if (line.size() < CsvLineLength)
            line.append(first, std::min(run, CsvLineLength - line.size()));
        length += run;
        at_ += run;
        cut = length > CsvLineLength;
        if (length > LongestLine) {
            atEnd_ = true;
            stoppedInLongLine_ = true;
            return line;
        }
        if (feed) {
            // A carriage return before the feed stays in the line; trimming in splitLine drops it
            // from the last field.
            ++at_; // a read that ends at the last line feed has not yet met the end; the next read does
            return line;
        }
    }
}

int splitLine(std::string_view line, char delimiter, bool quotes, std::vector<std::string> &fields)
{
    // Entry 0 is a placeholder so that field indices match the 1-based column numbers, where 0
    // means none.
    fields.assign(1, std::string());
    // A NUL ends the line as the reader's buffer ended it.
    line = line.substr(0, line.find('\0'));
    std::size_t at = 0;
    while (at < line.size()) {
        if (quotes) {
            std::size_t first = at;
            // Skips blanks and control characters before a quotation mark, but stops at a
            // delimiter that is itself one of them, such as a tab.
            while (first < line.size() && static_cast<unsigned char>(line[first]) <= ' ' && line[first] != delimiter)
                ++first;
            if (first < line.size() && line[first] == '"') {
                std::string text;
                std::size_t i = first + 1;
                for (; i < line.size(); ++i) {
                    if (line[i] == '"') {
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            text.push_back('"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    text.push_back(line[i]);
                }
                // Trimmed after unquoting, so blanks inside the marks at either edge are dropped
                // too.
                fields.emplace_back(trimmedText(text));
                // Whatever follows the closing mark up to the delimiter belongs to no field.
                const std::size_t next = i < line.size() ? line.find(delimiter, i + 1) : std::string_view::npos;
                // With no delimiter after the closing mark, the field ends the line. For example,
                // "a"x,b gives the fields a and b.
                at = next == std::string_view::npos ? line.size() : next + 1;
                continue;
            }
        }
        const std::size_t next = line.find(delimiter, at);
        if (next == std::string_view::npos) {
            fields.emplace_back(trimmedText(line.substr(at)));
            at = line.size();
        } else {
            fields.emplace_back(trimmedText(line.substr(at, next - at)));
            // For example, a,,b gives "", "a", "", "b" and returns 3.
            at = next + 1;
        }
    }
    // Excludes the placeholder, so an empty line returns 0.
    return static_cast<int>(fields.size()) - 1;
}

namespace {

// The device ID's stored length, and the length of the key that repeats are matched on.
constexpr std::size_t IdLength = 17;

// The text a column gives for a line, or null when the column is none or beyond the line.
const std::string *column(const std::vector<std::string> &fields, int index)
{
    return index >= 1 && index < static_cast<int>(fields.size()) ? &fields[static_cast<std::size_t>(index)] : nullptr;
}

int procedureNumber(const std::string &text)
{
    // The whole text must be an integer; anything else is 0.
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Limits the value to 0–65535 so it fits the uint16_t test procedure; "12a", "-1" and "70000"
    // all give 0.
    if (text.empty() || *end != '\0' || value < 0 || value > 65535)
        return 0;
    return static_cast<int>(value);
}

} // namespace

CsvImportOutcome CsvImportRun::run(const CsvImportOptions &options, const std::array<int, CsvFieldCount> &columns,
                                   int startRowColumns) const
{
    CsvImportOutcome outcome;
    CsvLineReader reader(options.fileName);
    outcome.status = reader.status();
    if (!reader.isOpen())
        return outcome;
    outcome.opened = true;
    bool cut = false;
    // startRow 2 skips one line, such as a header; a startRow of 1 or less skips none.
    for (int row = 1; row < options.startRow && !reader.atEnd(); ++row)
        reader.next(cut);

    std::set<std::string> taken; // device IDs in upper case: the same without regard to case
    std::vector<std::string> fields;
    const int id = columns[CsvDeviceId];
    const auto deviceIdOf = [&](const std::vector<std::string> &f) { return column(f, id); };
    while (!reader.atEnd() && outcome.records.size() < EquipRecordLimit) {
        if (cancelled && cancelled()) {
            outcome.cancelled = true;
            return outcome;
        }
        const int count = splitLine(reader.next(cut), options.delimiter, options.quotes, fields);
        const std::string *deviceId = deviceIdOf(fields);
        // Lines without a device ID are left out without marking the import malformed.
        if (!deviceId || deviceId->empty())
            continue;
        if (count != startRowColumns || cut)
            outcome.malformed = true;
        std::string idText = *deviceId;
        bool skip = false;
        // While the upper-cased 17-character key is taken, each true answer from duplicate is
        // followed by another test of the possibly changed ID. With no callback, or a false
        // answer, the line is skipped.
        while (taken.count(kv::AnsiUpperCase(idText.substr(0, IdLength)))) {
            if (!duplicate || !duplicate(idText)) {
                skip = true;
                break;
            }
        }
        if (skip)
            continue;
        // Set only for lines that become records, not for skipped repeats.
        if (idText.size() > IdLength)
            outcome.truncated = true;
        TequipRec record;
        record.setField(idText.substr(0, IdLength).c_str(), 0);
        // The key is inserted after the check, so a later line with the same key counts as a
        // repeat of this one.
        taken.insert(kv::AnsiUpperCase(idText.substr(0, IdLength)));
        // CsvDescription through CsvCustom3 are 1 to 6, the same numbers setField uses for those
        // record fields.
        for (int field = CsvDescription; field <= CsvCustom3; ++field)
            if (const std::string *text = column(fields, columns[static_cast<std::size_t>(field)]))
                record.setField(text->c_str(), field);
        if (const std::string *text = column(fields, columns[CsvTestProc]))
            record.setTestProc(static_cast<std::uint16_t>(procedureNumber(*text)));
        outcome.records.push_back(record);
        if (step)
            step();
    }
    // The limit is worth a word only when the file holds more.
    while (outcome.records.size() >= EquipRecordLimit && !reader.atEnd()) {
        if (cancelled && cancelled()) {
            outcome.cancelled = true;
            return outcome;
        }
        splitLine(reader.next(cut), options.delimiter, options.quotes, fields);
        const std::string *deviceId = deviceIdOf(fields);
        if (deviceId && !deviceId->empty()) {
            outcome.moreThanLimit = true;
            break;
        }
    }
    // Text that ran on without a line feed where lines were still read: what followed was not taken.
    if (reader.stoppedInLongLine() && !outcome.moreThanLimit)
        outcome.malformed = true;
    return outcome;
}
