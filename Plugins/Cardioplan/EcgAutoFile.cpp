/*
 * Thin wrappers that hand the sequence file's version and byte count to the shared
 * versioned-record reader and writer, plus the lookup of the file's path.
 */
#include "Plugins/Cardioplan/EcgAutoFile.h"

#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "Platform/VersionedRecordFile.h"

int writeEcgAutoFile(const char *path, const _ECG_AUTO *records, unsigned count)
{
    // A count of 0 is refused here, before the shared writer is reached.
    if (count == 0)
        return 1;
    // The byte count is computed in size_t, so count times 88 cannot wrap in unsigned.
    return kv::writeVersionedRecordFile(path, EcgAutoFileVersion, records,
                                        static_cast<std::size_t>(count) * sizeof(_ECG_AUTO));
}

int readEcgAutoFile(const char *path, _ECG_AUTO *records, unsigned count, std::uint32_t *version)
{
    if (count == 0)
        return 1;
    return kv::readVersionedRecordFile(path, EcgAutoFileVersion, records,
                                       static_cast<std::size_t>(count) * sizeof(_ECG_AUTO), version);
}

std::string ecgAutoFilePath()
{
    const kv::TIniFile settings(CardioplanSettingsFile);
    // A configured path goes through kv::winPath; without the key the program directory's file is
    // used.
    if (settings.ValueExists("FILE", "DATAFILE"))
        return kv::winPath(settings.ReadString("FILE", "DATAFILE", ""));
    return kv::programPath("DATA\\ecgas.dat");
}
