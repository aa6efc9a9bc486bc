#include "Platform/TIniFile.h"

#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

// Bytes in and out: ini text is Windows-1252, never converted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

using Ini = CSimpleIniA; // the case-insensitive flavour

// The text of a settings file; empty when it is missing or anything but a regular file. A folder, a
// device or a pipe under a settings name holds no settings: reading one would take its size as the
// length of the text (a folder's is near 2^63), or wait for a writer that never comes. The file is
// opened without blocking and judged by what was opened, so it cannot be swapped in between.
std::string readSettingsText(const std::string &fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    ::close(fd);
    return text;
}

void load(Ini &ini, const std::string &fileName)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    ini.LoadData(readSettingsText(fileName));
}

// A settings file is written only as a regular file, new or replaced. Anything else under its name (a
// folder, a device, a pipe that would hold the writer until a reader comes) is left alone and the
// write fails.
bool isWritableAsSettings(const std::string &fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

bool save(const Ini &ini, const std::string &fileName)
{
    if (!isWritableAsSettings(fileName))
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    // Windows writes no blank lines between sections, and ends every line with CR LF.
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    std::string line;
    for (const char c : text) {
        if (c == '\r')
            continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty())
            crlf += line + "\r\n";
        line.clear();
    }
    if (!line.empty())
        crlf += line + "\r\n";
    return writeFileAtomically(fileName, crlf);
}

std::vector<std::string> inOrder(Ini::TNamesDepend names)
{
    names.sort(Ini::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto &n : names)
        out.emplace_back(n.pItem);
    return out;
}

} // namespace

TIniFile::TIniFile(std::string_view fileName)
    : fileName_(winPath(fileName))
{
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const
{
    Ini ini;
    load(ini, fileName_);
    const std::string def(defaultValue);
    const char *value = ini.GetValue(std::string(section).c_str(), std::string(ident).c_str(), nullptr);
    return value ? std::string(value) : def;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const
{
    const std::string text = ReadString(section, ident, "");
    if (text.empty())
        return defaultValue;
    char *end = nullptr;
    const bool hex = text.size() > 1 && (text[0] == '$');
    const long value = hex ? std::strtol(text.c_str() + 1, &end, 16) : std::strtol(text.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<int>(value) : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    Ini ini;
    load(ini, fileName_);
    ini.SetValue(std::string(section).c_str(), std::string(ident).c_str(), std::string(value).c_str());
    return save(ini, fileName_);
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    return WriteString(section, ident, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value)
{
    return WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const
{
    Ini ini;
    load(ini, fileName_);
    return ini.GetSection(std::string(section).c_str()) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const
{
    Ini ini;
    load(ini, fileName_);
    return ini.GetValue(std::string(section).c_str(), std::string(ident).c_str(), nullptr) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    Ini ini;
    load(ini, fileName_);
    Ini::TNamesDepend keys;
    ini.GetAllKeys(std::string(section).c_str(), keys);
    return inOrder(keys);
}

std::vector<std::string> TIniFile::ReadSections() const
{
    Ini ini;
    load(ini, fileName_);
    Ini::TNamesDepend sections;
    ini.GetAllSections(sections);
    return inOrder(sections);
}

bool TIniFile::EraseSection(std::string_view section)
{
    Ini ini;
    load(ini, fileName_);
    ini.Delete(std::string(section).c_str(), nullptr);
    return save(ini, fileName_);
}

bool TIniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    Ini ini;
    load(ini, fileName_);
    ini.Delete(std::string(section).c_str(), std::string(ident).c_str());
    return save(ini, fileName_);
}

} // namespace kv
