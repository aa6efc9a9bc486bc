#pragma once
// A Windows ini file: sections and keys compared without case, blanks allowed inside keys, the order
// of sections and keys kept, every write saved at once with CR LF line ends. Each read looks at the
// file as it is on disk, so two objects on one file see each other's writes.

#include "Platform/DataFileReader.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TIniFile {
public:
    // fileName is a Linux or Windows-style path; a relative name is taken from the current directory.
    explicit TIniFile(std::string_view fileName);

    const std::string &FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;

    // Return false when the file could not be written.
    bool WriteString(std::string_view section, std::string_view ident, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view ident, int value);
    bool WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    // The keys of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::string> ReadSections() const;
    // How the file stands to a read now. The reads above find no keys both in a missing file and in
    // one that is there but cannot be read (its permissions, too large, not a regular file); only this
    // tells them apart.
    DataFileReader::Status ReadStatus() const;

    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view ident);

private:
    std::string fileName_;
};

} // namespace kv
