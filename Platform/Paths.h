#pragma once
// Windows paths of the system mapped onto this file system.
//
// The program was written for a case-insensitive file system: "Data", "data" and "DATA" name one
// folder. Every path the system opens goes through winPath(), which turns backslashes into slashes and
// matches each component that exists case-insensitively, so that callers can keep the spelling they
// have always used.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The directory of the running program, with a trailing '/'.
std::string programDir();
// Overrides programDir(); tests and embedders use it. An empty value restores the default.
void setProgramDir(const std::string &dir);

// A Windows-style path ("Data\\mit.dat", ".\\Plugins\\") in its Linux form, resolved
// case-insensitively against what exists. Components that do not exist keep their spelling.
std::string winPath(std::string_view windowsPath);

// programDir() joined with a Windows-style relative path, resolved like winPath().
std::string programPath(std::string_view windowsRelative);

// Creates every missing directory of a (Linux or Windows style) path. A missing folder spelled as
// some case of "data" is created as "Data". Returns false when a directory could not be made.
bool ensureDirectory(std::string_view path);

// The names (not paths) of the entries of a directory that match a Windows wildcard pattern
// ("*.so", "*.IN") case-insensitively, sorted by name. Directories are listed only when
// includeDirectories is set. A missing directory lists nothing.
std::vector<std::string> listDirectory(std::string_view directory, std::string_view pattern,
                                       bool includeDirectories = false);

bool fileExists(std::string_view path);
bool directoryExists(std::string_view path);

} // namespace kv
