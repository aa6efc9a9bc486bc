#include "Platform/TIniFile.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

// Bytes in and out: ini text is Windows-1252, never converted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kv {
namespace {

using Ini = CSimpleIniA; // the case-insensitive flavour

// A settings file holds a few keys; the backup register grows by a line a backup, and this is room
// for far more backups than a folder would hold.
constexpr std::uint64_t LargestSettingsFile = 16u << 20;

// What a load found: a file read whole, nothing (missing, or a folder, device or pipe, which hold no
// settings), or a file that is there but could not be read whole (too large, its permissions, a read
// error).
enum class Found { Text, Nothing, Unread };

// The text of a settings file; empty unless it was read whole, as the data-file reader decides.
Found readSettingsText(const std::string &fileName, std::string &text)
{
    DataFileBytes file = readDataFile(fileName, LargestSettingsFile);
    text = std::move(file.bytes);
    switch (file.status) {
    case DataFileReader::Status::Open:
        return Found::Text;
    case DataFileReader::Status::TooLarge:
    case DataFileReader::Status::Unreadable:
        return Found::Unread;
    case DataFileReader::Status::Missing:
    case DataFileReader::Status::NotAFile:
        break;
    }
    return Found::Nothing;
}

Found load(Ini &ini, const std::string &fileName)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    std::string text;
    const Found found = readSettingsText(fileName, text);
    ini.LoadData(text);
    return found;
}

// Loads a file to be changed: false for one that is there but could not be read whole, which a write
// must not replace by the one key it was asked to write and the little that was read of it.
bool loadForChange(Ini &ini, const std::string &fileName)
{
    return load(ini, fileName) != Found::Unread;
}

// A settings file is written only as a regular file, new or replaced: the writer leaves anything else
// under its name (a folder, a device, a pipe) alone, and a file this user may not write, and fails.
bool save(const Ini &ini, const std::string &fileName)
{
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
    if (!loadForChange(ini, fileName_))
        return false;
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

DataFileReader::Status TIniFile::ReadStatus() const
{
    return readDataFile(fileName_, LargestSettingsFile).status;
}

bool TIniFile::EraseSection(std::string_view section)
{
    Ini ini;
    if (!loadForChange(ini, fileName_))
        return false;
    ini.Delete(std::string(section).c_str(), nullptr);
    return save(ini, fileName_);
}

bool TIniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    Ini ini;
    if (!loadForChange(ini, fileName_))
        return false;
    ini.Delete(std::string(section).c_str(), std::string(ident).c_str());
    return save(ini, fileName_);
}

} // namespace kv
