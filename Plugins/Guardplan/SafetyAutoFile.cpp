/*
 * Stores and reads the whole record table through the platform's versioned record file helpers,
 * and finds the file's path from an ini setting.
 */
#include "Plugins/Guardplan/SafetyAutoFile.h"

#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "Platform/VersionedRecordFile.h"

int writeSafetyAutoFile(const char *path, const _SAFETY_AUTO *records, unsigned count)
{
    // A zero count returns 1 before any file is touched.
    if (count == 0)
        return 1;
    // The count is widened to size_t before it is multiplied by 264.
    return kv::writeVersionedRecordFile(path, SafetyAutoFileVersion, records,
                                        static_cast<std::size_t>(count) * sizeof(_SAFETY_AUTO));
}

int readSafetyAutoFile(const char *path, _SAFETY_AUTO *records, unsigned count, std::uint32_t *version)
{
    if (count == 0)
        return 1;
    return kv::readVersionedRecordFile(path, SafetyAutoFileVersion, records,
                                       static_cast<std::size_t>(count) * sizeof(_SAFETY_AUTO), version);
}

std::string safetyAutoFilePath()
{
    const kv::TIniFile settings(".\\guardplan.ini");
    if (settings.ValueExists("FILE", "DATAFILE"))
        return kv::winPath(settings.ReadString("FILE", "DATAFILE", ""));
    return kv::programPath("DATA\\safetyas.dat");
}
