#include "Host/BackupRestore.h"

#include "Platform/Paths.h"
#include "Platform/Process.h"

#include <QTemporaryFile>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kArchiver = "7za";

RestoreOutcome failed(const std::string &why, int leftOut = 0)
{
    return {why + "\nKV480pc data was not restored.", leftOut};
}

std::vector<std::string> components(std::string_view path)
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
    for (const std::string &part : components(path))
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
    const std::vector<std::string> patternParts = components(pattern);
    const std::vector<std::string> pathParts = components(path);
    if (patternParts.size() != pathParts.size())
        return false;
    for (size_t i = 0; i < pathParts.size(); ++i)
        if (!componentMatches(patternParts[i], pathParts[i]))
            return false;
    return true;
}

struct ListedEntry {
    std::string path;
    bool folder = false;
};

// The archive's entries as the archiver lists them. Only the names and the folder marks are taken:
// what an entry really is shows after extraction.
std::optional<std::vector<ListedEntry>> listArchive(const std::string &archive)
{
    std::string output;
    if (kv::runProcess(kArchiver, {"l", "-ba", "-slt", archive}, output) != 0)
        return std::nullopt;
    std::vector<ListedEntry> entries;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Path = ", 0) == 0)
            entries.push_back({line.substr(7)});
        else if (!entries.empty() && line == "Folder = +")
            entries.back().folder = true;
    }
    return entries;
}

// A fresh folder inside the program directory (so that its files can be renamed over the data), removed
// with everything in it when it goes. Links in it are removed, never followed.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string name = kv::programDir() + ".restore-XXXXXX";
        if (::mkdtemp(name.data()))
            path_ = name;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// True when relative, below root, is a regular file reached through real folders only.
bool isRegularFileBelow(const std::string &root, const std::string &relative)
{
    std::string at = root;
    const std::vector<std::string> parts = components(relative);
    for (size_t i = 0; i < parts.size(); ++i) {
        at += "/" + parts[i];
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0)
            return false;
        const bool last = i + 1 == parts.size();
        if (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode))
            return false;
    }
    return true;
}

// Renames the extracted file over its data file. A link at the target is replaced, not written
// through.
bool moveIntoPlace(const std::string &extracted, const std::string &name)
{
    const std::string target = kv::programPath(name);
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && !kv::ensureDirectory(target.substr(0, slash)))
        return false;
    return std::rename(extracted.c_str(), target.c_str()) == 0;
}

std::optional<std::string> writeNameList(QTemporaryFile &file, const std::set<std::string> &names)
{
    if (!file.open())
        return std::nullopt;
    for (const std::string &name : names)
        if (file.write((name + "\n").c_str()) < 0)
            return std::nullopt;
    if (!file.flush())
        return std::nullopt;
    return file.fileName().toStdString();
}

} // namespace

std::vector<std::string> readBackupList()
{
    std::ifstream in(kv::programPath("DATA\\backuplist.txt"), std::ios::binary);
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
    const std::vector<std::string> parts = components(entry);
    if (parts.size() < 2 || !componentMatches("data", parts.front()))
        return false;
    for (const std::string &pattern : list)
        if (pathMatches(pattern, entry))
            return true;
    return false;
}

RestoreOutcome restoreArchive(const std::string &archive)
{
    if (kv::findProgram(kArchiver).empty())
        return failed("The archiver 7za could not be started.");
    const std::vector<std::string> list = readBackupList();
    if (list.empty())
        return failed("Missing backuplist.txt.");
    const auto entries = listArchive(archive);
    if (!entries)
        return failed("The backup archive could not be read.");

    int files = 0;
    std::set<std::string> chosen;
    for (const ListedEntry &e : *entries) {
        if (e.folder)
            continue;
        ++files;
        if (isListedDataFile(e.path, list))
            chosen.insert(e.path);
    }
    if (chosen.empty())
        return failed("The backup archive holds no files that can be restored.", files);

    ScratchFolder scratch;
    if (scratch.path().empty())
        return failed("A folder for the restored files could not be made in the program directory.");
    QTemporaryFile nameFile;
    const std::optional<std::string> names = writeNameList(nameFile, chosen);
    if (!names)
        return failed("The list of files to restore could not be written.");
    kv::Process archiver =
        kv::startProcess(kArchiver, {"x", archive, "-o" + scratch.path(), "-aoa", "-y", "-i@" + *names});
    if (!archiver.started())
        return failed("The archiver 7za could not be started.");
    const int status = archiver.waitForExit();
    if (status != 0)
        return failed("The archiver 7za ended with an error (status " + std::to_string(status) + ").");

    std::vector<std::string> extracted;
    for (const std::string &name : chosen)
        if (isRegularFileBelow(scratch.path(), name))
            extracted.push_back(name);
    if (extracted.empty())
        return failed("The backup archive holds no files that can be restored.", files);
    for (const std::string &name : extracted)
        if (!moveIntoPlace(scratch.path() + "/" + name, name))
            return {"The file " + name + " could not be restored.\nKV480pc data may not have been restored completely.",
                    files - static_cast<int>(extracted.size())};
    return {{}, files - static_cast<int>(extracted.size())};
}
