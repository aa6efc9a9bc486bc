/*
 * Reads the pulse oximeter data files. readPulseOxFile opens a file and hands a TextLineReader to
 * readPulseOxModels, which rebuilds each line from its pieces and splits it with splitCommaText
 * into make, model and code. joinCommaText writes fields back in a form that splitCommaText reads
 * as the same fields. sortedFirmwareFiles orders the file names, and firmwareItems turns each name
 * into list items that keep the index of the name in that order, so the names must be sorted
 * first.
 */
#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"

#include "INSTR/TextLineReader.h"
#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>

namespace {

bool isBlank(char c)
{
    // Control characters and the space count as blanks. NUL does not, so it is never skipped over
    // as a separator.
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// The quoted field starting at text[at] (a quote); at ends behind the closing quote, or at the end
// of the text when there is none.
std::string quotedField(std::string_view text, std::size_t &at)
{
    std::string field;
    ++at;
    // A NUL ends the field just as the end of the text does, leaving the quote open.
    while (at < text.size() && text[at] != '\0') {
        if (text[at] == '"') {
            // Two quotes in a row stand for one quote and keep the field open, so "a""b" gives
            // a"b.
            if (at + 1 < text.size() && text[at + 1] == '"') {
                field += '"';
                at += 2;
                continue;
            }
            ++at;
            return field;
        }
        field += text[at++];
    }
    return field;
}

} // namespace

std::vector<std::string> splitCommaText(std::string_view text)
{
    // Everything from the first NUL on is dropped before splitting.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> fields;
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] == '"') {
            fields.push_back(quotedField(text, at));
        } else {
            const std::size_t start = at;
            // An unquoted field runs to the next blank or comma, and a quote inside it is kept as
            // an ordinary character.
            while (at < text.size() && !isBlank(text[at]) && text[at] != ',')
                ++at;
            fields.emplace_back(text.substr(start, at - start));
        }
        skipBlanks();
        // Only one comma is taken per separator, so a second comma gives an empty field: "a,,b"
        // splits into a, empty, b. A trailing comma adds no field.
        if (at < text.size() && text[at] == ',') {
            ++at;
            skipBlanks();
        }
    }
    return fields;
}

std::string joinCommaText(const std::vector<std::string> &fields)
{
    std::string text;
    for (const std::string &field : fields) {
        if (!text.empty())
            text += ',';
        // Every field is quoted, even one without blanks, so an empty field comes back as ""
        // rather than vanishing.
        text += '"';
        for (const char c : field) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

std::vector<std::string> sortedFirmwareFiles(std::vector<std::string> names)
{
    // A stable sort keeps names that compare equal without case in the order the listing gave
    // them.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string &a, const std::string &b) { return kv::AnsiCompareText(a, b) < 0; });
    return names;
}

std::vector<FirmwareItem> firmwareItems(const std::vector<std::string> &sortedNames)
{
    // "SaturixVero" has 11 characters; the digits follow it.
    constexpr std::size_t DigitsAt = 13;
    std::vector<FirmwareItem> items;
    for (std::size_t file = 0; file < sortedNames.size(); ++file) {
        const std::string &name = sortedNames[file];
        // A name too short to hold both digits gives no item. Later names still keep their own
        // indexes.
        if (name.size() < DigitsAt + 2)
            continue;
        const char first = name[DigitsAt];
        const char second = name[DigitsAt + 1];
        if (first == '1' && second == '2') {
            // The pair "12" gives three items that all point to the same file.
            for (const char *version : {"Version 1.0", "Version 1.1", "Version 1.2"})
                items.push_back({version, file});
        } else {
            // Any other pair spells one version: the digits 2 and 0 give "Version 2.0".
            items.push_back({std::string("Version ") + first + '.' + second, file});
        }
    }
    return items;
}

std::vector<PulseOxModel> readPulseOxFile(const std::string &path)
{
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (!file.ok())
        return {};
    TextLineReader lines(file);
    std::vector<PulseOxModel> models = readPulseOxModels(lines);
    // A failed read drops every model, including those read before the failure.
    if (lines.failed())
        return {};
    return models;
}

std::vector<PulseOxModel> readPulseOxModels(TextLineReader &lines)
{
    std::vector<PulseOxModel> models;
    const auto addModel = [&models](const std::string &line) {
        const std::vector<std::string> fields = splitCommaText(line);
        // Only lines with exactly three fields count. Make and model are trimmed, and the code is
        // kept as split.
        if (fields.size() == 3)
            models.push_back({trimText(fields[0]), trimText(fields[1]), fields[2]});
    };
    // A line is one model however many pieces it comes in. A NUL ends its text, so what follows one
    // is not kept: a run of zeros costs no memory.
    std::string line;
    std::string piece;
    bool atNul = false;
    while (lines.next(piece)) {
        if (!atNul) {
            const std::size_t nul = piece.find('\0');
            line.append(piece, 0, nul);
            // Once a NUL has been seen, the remaining pieces of that line are not appended.
            atNul = nul != std::string::npos;
        }
        if (!lines.endedLine())
            continue;
        addModel(line);
        line.clear();
        atNul = false;
    }
    // The last line needs no line end. An empty one splits into no fields and is skipped.
    addModel(line);
    return models;
}
