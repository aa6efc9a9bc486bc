/*
 * Maps Windows-style paths onto the Linux file system, matching each component against what is on
 * disk while ignoring case. Backslashes become slashes, and resolve walks the components from the
 * root or the current directory. It replaces each component with the existing entry that matches
 * it, until one is not found, and keeps the rest as written. The program directory comes from
 * /proc/self/exe unless setProgramDir has set another. ensureDirectory creates missing components
 * along the same walk.
 */
#include "Platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

std::mutex dirMutex;
std::string programDirOverride;

std::string executableDir()
{
    char buffer[4096];
    // The target is used with the returned length, since readlink writes no terminating NUL; on
    // failure the current directory stands in.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    std::string exe(buffer, static_cast<size_t>(n));
    const auto slash = exe.rfind('/');
    // Keeps the trailing slash: /opt/kv/bin/kv gives /opt/kv/bin/.
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string toSlashes(std::string_view p)
{
    std::string s(p);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::vector<std::string> splitComponents(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty components from doubled, leading or trailing slashes are dropped, so "/a//b/" gives a
    // and b.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool isDirectory(const std::string &p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string &p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case; the first in sorted order wins.
std::string matchEntry(const std::string &dir, const std::string &name)
{
    // The exact name is tried first so that the common case needs no directory scan; the result is
    // a name within dir, not a full path.
    const std::string probe = (dir.empty() ? std::string(".") : dir);
    if (exists(dir + name))
        return name;
    DIR *d = ::opendir(probe.c_str());
    if (!d)
        return {};
    std::vector<std::string> hits;
    while (const dirent *e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0)
            hits.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (hits.empty())
        return {};
    // Sorting makes the choice repeatable when entries differ only in case: DATA and Data give
    // DATA, since uppercase sorts first.
    std::sort(hits.begin(), hits.end());
    return hits.front();
}

std::string resolve(const std::string &path)
{
    if (path.empty())
        return path;
    const bool absolute = path.front() == '/';
    const bool trailingSlash = path.back() == '/';
    std::string result = absolute ? "/" : "";
    const auto parts = splitComponents(path);
    // Once a component is missing, nothing below it can exist, so later components are copied
    // unchanged without scanning.
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string &part = parts[i];
        std::string next = part;
        // "." and ".." are kept literally and never matched.
        if (resolving && part != "." && part != "..") {
            const std::string hit = matchEntry(result, part);
            if (hit.empty())
                resolving = false;
            else
                next = hit;
        }
        result += next;
        if (i + 1 < parts.size())
            result += '/';
    }
    // Example: "data/Logs/" with Data/Logs on disk gives "Data/Logs/", keeping the trailing slash
    // that splitting dropped.
    if (trailingSlash && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

} // namespace

std::string programDir()
{
    std::lock_guard lock(dirMutex);
    if (!programDirOverride.empty())
        return programDirOverride;
    // Computed once on first use. The override is checked first on every call, so setProgramDir
    // takes effect at once.
    static const std::string dir = executableDir();
    return dir;
}

void setProgramDir(const std::string &dir)
{
    std::lock_guard lock(dirMutex);
    programDirOverride = dir;
    // The added slash lets programPath append a relative name directly; an empty dir falls back to
    // the executable's directory.
    if (!programDirOverride.empty() && programDirOverride.back() != '/')
        programDirOverride += '/';
}

std::string winPath(std::string_view windowsPath)
{
    return resolve(toSlashes(windowsPath));
}

std::string programPath(std::string_view windowsRelative)
{
    std::string rel = toSlashes(windowsRelative);
    // Leading "./" pieces are stripped so that they do not land in the middle of the joined path.
    while (rel.rfind("./", 0) == 0)
        rel.erase(0, 2);
    return resolve(programDir() + rel);
}

bool ensureDirectory(std::string_view path)
{
    const std::string p = toSlashes(path);
    const bool absolute = !p.empty() && p.front() == '/';
    std::string built = absolute ? "/" : "";
    for (const std::string &part : splitComponents(p)) {
        std::string next = part;
        if (part != "." && part != "..") {
            const std::string hit = matchEntry(built, part);
            if (!hit.empty()) {
                next = hit;
            } else {
                // A new directory named data in any case is created as Data.
                if (::strcasecmp(part.c_str(), "data") == 0)
                    next = "Data";
                const std::string candidate = built + next;
                // EEXIST is accepted; the isDirectory check below still rejects a non-directory of
                // that name.
                if (::mkdir(candidate.c_str(), 0777) != 0 && errno != EEXIST)
                    return false;
            }
        }
        built += next + '/';
        // Each built prefix must be a directory, so a file in the middle of the path makes the
        // result false.
        if (!isDirectory(built))
            return false;
    }
    return true;
}

std::vector<std::string> listDirectory(std::string_view directory, std::string_view pattern,
                                       bool includeDirectories)
{
    std::vector<std::string> names;
    // An empty path means the current directory.
    std::string dir = winPath(directory);
    if (dir.empty())
        dir = ".";
    if (dir.back() != '/')
        dir += '/';
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return names;
    const std::string pat(pattern);
    while (const dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // FNM_CASEFOLD lets "*.480" also match "TEST.480".
        if (::fnmatch(pat.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        if (!includeDirectories && isDirectory(dir + name))
            continue;
        names.push_back(name);
    }
    ::closedir(d);
    // Sorted so that callers get the same order whatever order readdir yields.
    std::sort(names.begin(), names.end());
    return names;
}

bool fileExists(std::string_view path)
{
    const std::string p = winPath(path);
    // Directories do not count as files.
    return exists(p) && !isDirectory(p);
}

bool directoryExists(std::string_view path)
{
    return isDirectory(winPath(path));
}

} // namespace kv
