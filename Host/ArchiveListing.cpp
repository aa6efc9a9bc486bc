#include "Host/ArchiveListing.h"

#include "Platform/Process.h"

#include <charconv>

namespace {

std::optional<uint64_t> parseSize(std::string_view text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The attributes are the Windows letters ("D" a folder, "A" archived...), then, when the archive was
// made on a Unix system, the mode as "ls -l" shows it.
void readAttributes(std::string_view text, ArchiveEntry &entry)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t blank = text.find(' ', start);
        const std::string_view word = text.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                                        : blank - start);
        if (word.size() == 10 && word.find_first_not_of("rwxsStT-", 1) == std::string_view::npos) {
            entry.link = word.front() == 'l';
            entry.folder = entry.folder || word.front() == 'd';
        } else if (word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos
                   && word.find('D') != std::string_view::npos) {
            entry.folder = true;
        }
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
}

} // namespace

std::vector<ArchiveEntry> parseArchiveListing(std::string_view listing)
{
    std::vector<ArchiveEntry> entries;
    bool inEntry = false;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string_view::npos)
            end = listing.size();
        std::string_view line = listing.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty()) {
            inEntry = false;
            continue;
        }
        const size_t equals = line.find(" = ");
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 3);
        if (key == "Path") {
            entries.emplace_back().path = value;
            inEntry = true;
        } else if (!inEntry) {
            continue;
        } else if (key == "Folder") {
            entries.back().folder = entries.back().folder || value == "+";
        } else if (key == "Size") {
            entries.back().size = parseSize(value);
        } else if (key == "Attributes") {
            readAttributes(value, entries.back());
        }
    }
    return entries;
}

std::optional<std::vector<ArchiveEntry>> listArchive(const std::string &archive)
{
    std::string output;
    if (kv::runProcess(kArchiver, {"l", "-ba", "-slt", archive}, output) != 0)
        return std::nullopt;
    return parseArchiveListing(output);
}
