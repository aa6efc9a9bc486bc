/*
 * Builds the pieces of a report save: file names from an ID, date and time, the plan of which
 * records share a text file, de-duplicated names within one save, the CSV index lines, and writing
 * and re-reading report text. textFilePlan names files through createFileName, and SaveNames is
 * meant to be applied to those names so that two files in one save never get the same name.
 * readSavedReport splits overlong lines at kSavedLineLength.
 */
#include "Plugins/Reportloom/ReportFiles.h"

#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "Platform/DateText.h"
#include "Platform/SafeFileWriter.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

std::string trimmed(const std::string &s)
{
    // Only spaces are trimmed, not tabs; a text of spaces alone gives an empty text.
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Characters from..from+count-1 (1-based) of a text; what is missing is left out.
std::string part(const std::string &s, std::size_t from, std::size_t count)
{
    // from is 1-based; std::string::substr shortens count to what remains, and a from past the
    // end, or 0 (which wraps round as unsigned), gives an empty text.
    return from - 1 < s.size() ? s.substr(from - 1, count) : std::string();
}

// The length of one report line; readSavedReport splits longer file lines at it.
constexpr std::size_t kSavedLineLength = 1025;

} // namespace

std::string stripSpecialChars(std::string s)
{
    std::string kept;
    // Blanks are dropped along with the reserved characters, so "AB 12" becomes "AB12".
    for (char c : s)
        if (std::string_view(" \\/:*?\"<>|").find(c) == std::string_view::npos)
            kept += c;
    return kept;
}

std::string createFileName(const std::string &name, const std::string &date, const std::string &extension,
                           const std::string &time)
{
    const std::string n = trimmed(stripSpecialChars(name));
    const std::string d = trimmed(date);
    std::string t = trimmed(time);
    std::string year, month, day;
    // A first character at or above 'A' means the month name comes first; a blank as the third
    // character means the day comes first; anything else is read as year first, for example "2004
    // Jan 05" gives year "2004", month "Jan", day "05".
    if (!d.empty() && static_cast<unsigned char>(d[0]) >= 'A') {
        month = part(d, 1, 3), day = part(d, 5, 2), year = part(d, 8, 4);
    } else if (!d.empty() && d.size() >= 3 && d[2] == ' ') {
        day = part(d, 1, 2), month = part(d, 4, 3), year = part(d, 8, 4);
    } else {
        year = part(d, 1, 4), month = part(d, 6, 3), day = part(d, 10, 2);
    }
    // A recognised month name becomes its number, padded below to two digits ("Jan" becomes "01");
    // any other text is kept as it is.
    if (const int number = kv::monthFromShortName(month); number > 0)
        month = std::to_string(number);
    if (month.size() < 2)
        month.insert(0, 2 - month.size(), '0');
    // Colons are not allowed in file names, so "13:07:09" becomes "13_07_09".
    for (char &c : t)
        if (c == ':')
            c = '_';
    // For example, name "AB 12", date "Jan 05 2004", time "13:07:09" and extension "txt" give
    // "AB12.2004_01_05.13_07_09.txt".
    return n + "." + year + "_" + month + "_" + day + "." + t + "." + extension;
}

std::vector<ReportFile> textFilePlan(const std::vector<TEST_REC> &records, bool linked)
{
    std::vector<ReportFile> files;
    // A file of its own is named from the Device ID, a group file from the Parent ID; both use the
    // date and time of record k, which for a group is its first record.
    const auto own = [&records](int k) {
        const TEST_REC &r = records[k];
        return ReportFile{createFileName(recordText(r.deviceId), recordText(r.date), "txt", recordText(r.time)), {k}};
    };
    const auto group = [&records](int k) {
        const TEST_REC &r = records[k];
        return ReportFile{createFileName(recordText(r.parentId), recordText(r.date), "txt", recordText(r.time)), {k}};
    };
    // open says whether the last file pushed is a Parent ID group that can still grow; current is
    // that group's Parent ID text.
    bool open = false;
    std::string current;
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        if (!linked) {
            files.push_back(own(k));
            continue;
        }
        const std::string parent = recordText(records[k].parentId);
        const bool blank = trimmed(parent).empty();
        // A record without a Parent ID closes the group, so Parent IDs A, A, blank, A give the
        // files {0, 1}, {2} and {3}.
        if (blank) {
            files.push_back(own(k));
            open = false;
        } else if (open && parent == current) {
            files.back().records.push_back(k);
        } else {
            files.push_back(group(k));
            open = true;
        }
        current = parent;
    }
    return files;
}

std::string SaveNames::unique(const std::string &name)
{
    std::string candidate = name;
    // The suffix goes before the last dot, or at the end when there is none; for example, if
    // "x.txt" is already used it becomes "x-2.txt", then "x-3.txt".
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (int n = 2; used_.count(candidate); ++n)
        candidate = stem + "-" + std::to_string(n) + extension;
    // The returned name is recorded as well, so a later name equal to a generated "x-2.txt" is
    // also given a suffix.
    used_.insert(candidate);
    return candidate;
}

std::string csvField(const std::string &text)
{
    // Text without a comma, quote or line break comes back unchanged, leading and trailing blanks
    // included.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Each quote is doubled inside the enclosing quotes, for example a"b becomes "a""b".
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvTitleLine(const KVI &kvi, const std::string &now)
{
    // Only the serial number goes through csvField; now is appended as it is.
    return "KV480 Automated Electrical Safety Analyzer," + csvField(recordText(kvi.serialNumber)) + "," + now;
}

std::string csvRecordLine(const TEST_REC &r, const std::string &textFile)
{
    // Fifteen columns; the Device ID is stripped of blanks and reserved characters as in the file
    // names, while the other texts are only trimmed.
    const std::vector<std::string> fields = {
        stripSpecialChars(recordText(r.deviceId)),
        trimmed(recordText(r.date)),
        trimmed(recordText(r.time)),
        r.verdict ? "PASS" : "FAIL",
        trimmed(recordText(r.techCode)),
        trimmed(recordText(r.description)),
        trimmed(recordText(r.make)),
        trimmed(recordText(r.model)),
        trimmed(recordText(r.serialNo)),
        trimmed(recordText(r.facility)),
        trimmed(recordText(r.location)),
        r.newEquipment ? "NEW" : "---",
        trimmed(recordText(r.parentId)),
        secondsToTime(r.techTime),
        textFile,
    };
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + csvField(fields[i]);
    return line;
}

bool writeReportFile(const std::string &path, const ReportLines &lines)
{
    // Every line, the last one too, ends with CR LF; no lines gives an empty file.
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return kv::writeFileAtomically(path, text);
}

ReportLines readSavedReport(const std::string &path)
{
    // readDataFile is given LargestSavedReport as its size limit; any failure to read becomes the
    // exception below.
    const kv::DataFileBytes file = kv::readDataFile(path, LargestSavedReport);
    if (!file.ok())
        throw std::runtime_error("Cannot open file " + path);
    std::istringstream in(file.bytes);
    ReportLines lines;
    std::string line;
    // std::getline splits at LF and the trailing CR is dropped, so CR LF and LF files read alike;
    // an empty file gives no lines.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line longer than a report line goes on as the next one.
        for (std::size_t at = 0; at < line.size() || at == 0; at += kSavedLineLength) {
            lines.push_back(line.substr(at, kSavedLineLength));
            if (line.size() <= at + kSavedLineLength)
                break;
        }
    }
    return lines;
}
