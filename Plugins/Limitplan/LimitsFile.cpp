#include "Plugins/Limitplan/LimitsFile.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <cstdint>
#include <string>

namespace limitplan {

std::string limitsFilePath()
{
    return kv::programPath("DATA\\limits.dat");
}

LimitsFileRead readLimitsFile(const std::string &path, LimitTables &tables)
{
    // The five tables are the file's largest size: nothing past them is read.
    kv::DataFileReader file(path, LimitTablesBytes);
    if (file.status() == kv::DataFileReader::Status::Missing)
        return LimitsFileRead::Missing;
    std::string bytes;
    file.readAll(bytes);
    if (!file.isOpen() || file.status() == kv::DataFileReader::Status::Unreadable)
        return LimitsFileRead::Unreadable;
    decodeLimitTables(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), tables);
    return file.status() == kv::DataFileReader::Status::TooLarge ? LimitsFileRead::ReadWithExtra : LimitsFileRead::Read;
}

bool writeLimitsFile(const std::string &path, const LimitTables &tables, std::string *error)
{
    if (!kv::ensureDirectory(path.substr(0, path.rfind('/') + 1))) {
        if (error)
            *error = "cannot create the folder of " + path;
        return false;
    }
    // The folder may have been made just now, spelled as the system spells it.
    const std::string target = kv::winPath(path);
    const LimitTablesImage image = encodeLimitTables(tables);
    return kv::writeFileAtomically(target, std::string_view(reinterpret_cast<const char *>(image.data()), image.size()),
                                   error);
}

} // namespace limitplan
