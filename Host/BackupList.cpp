#include "Host/BackupList.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <strings.h>

namespace {

// A name the archiver's include list can give exactly (no wildcards, one line, no blank at either end)
// and that stays below the folder it is extracted into.
bool isPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == ' ' || path.back() == ' ')
        return false;
    if (path.find_first_of("\\*?:") != std::string_view::npos)
        return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    for (const std::string &part : pathComponents(path))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// One path component against one pattern component, ignoring case.
bool componentMatches(std::string_view pattern, std::string_view text)
{
    size_t p = 0, t = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool pathMatches(std::string_view pattern, std::string_view path)
{
    const std::vector<std::string> patternParts = pathComponents(pattern);
    const std::vector<std::string> pathParts = pathComponents(path);
    if (patternParts.size() != pathParts.size())
        return false;
    for (size_t i = 0; i < pathParts.size(); ++i)
        if (!componentMatches(patternParts[i], pathParts[i]))
            return false;
    return true;
}

// Adds the listed regular files of folder (named as the archive names it) to names, going at most
// depth folders further down: no line of the list reaches deeper, and a link that leads back up ends
// there too.
void collectListed(const std::filesystem::path &folder, const std::string &name, size_t depth,
                   const std::vector<std::string> &list, std::vector<std::string> &names)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string child = name + "/" + it->path().filename().string();
        std::error_code statError;
        const std::filesystem::file_status status = it->status(statError);
        if (statError)
            continue;
        if (std::filesystem::is_regular_file(status)) {
            if (isListedDataFile(child, list) && strcasecmp(it->path().filename().c_str(), "backup.ini") != 0)
                names.push_back(child);
        } else if (std::filesystem::is_directory(status) && depth > 1) {
            collectListed(it->path(), child, depth - 1, list, names);
        }
    }
}

} // namespace

std::optional<std::vector<std::string>> readBackupList()
{
    const kv::DataFileBytes file = kv::readDataFile(kv::programPath("DATA\\backuplist.txt"), LargestBackupList);
    if (!file.ok())
        return std::nullopt;
    std::istringstream in(file.bytes);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        for (char &c : line)
            if (c == '\\')
                c = '/';
        while (line.rfind("./", 0) == 0)
            line.erase(0, 2);
        names.push_back(line);
    }
    return names;
}

bool isListedDataFile(std::string_view entry, const std::vector<std::string> &list)
{
    if (!isPlainRelativePath(entry))
        return false;
    const std::vector<std::string> parts = pathComponents(entry);
    if (parts.size() < 2 || !componentMatches("data", parts.front()))
        return false;
    for (const std::string &pattern : list)
        if (pathMatches(pattern, entry))
            return true;
    return false;
}

std::vector<std::string> listedDataFiles(const std::vector<std::string> &list)
{
    size_t depth = 0;
    for (const std::string &pattern : list)
        depth = std::max(depth, pathComponents(pattern).size() - 1);
    std::vector<std::string> names;
    if (depth > 0)
        collectListed(kv::programPath("Data"), "Data", depth, list, names);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> pathComponents(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}
