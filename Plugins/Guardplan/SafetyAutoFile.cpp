#include "Plugins/Guardplan/SafetyAutoFile.h"

#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/TIniFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

int writeSafetyAutoFile(const char *path, const _SAFETY_AUTO *records, unsigned count)
{
    if (!path || !records || count == 0)
        return 1;
    // The new file is written beside the old one and replaces it only when complete.
    kv::SafeFileWriter file(path);
    if (!file.isOpen())
        return 3;
    const std::uint8_t version[4] = {SafetyAutoFileVersion, 0, 0, 0};
    if (!file.write(version, sizeof version))
        return 4;
    if (!file.write(records, static_cast<std::size_t>(count) * sizeof(_SAFETY_AUTO)))
        return 4;
    return file.commit() ? 0 : 4;
}

int readSafetyAutoFile(const char *path, _SAFETY_AUTO *records, unsigned count, std::uint32_t *version)
{
    if (!path || !records || !version || count == 0)
        return 1;
    // A folder opens like a file here, but never held sequences: it is a file that cannot be opened.
    struct stat status {};
    if (::stat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
        *version = 0;
        return 2;
    }
    FileHandle file(std::fopen(path, "rb"));
    if (!file) {
        *version = 0;
        return 2;
    }
    if (::fstat(::fileno(file.get()), &status) != 0)
        return 3;
    const std::size_t recordBytes = static_cast<std::size_t>(count) * sizeof(_SAFETY_AUTO);
    if (static_cast<std::uint64_t>(status.st_size) != recordBytes + 4)
        return 6;
    std::uint8_t word[4];
    if (std::fread(word, sizeof word, 1, file.get()) != 1)
        return 5;
    *version = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
               static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    std::vector<_SAFETY_AUTO> read(count);
    if (std::fread(read.data(), sizeof(_SAFETY_AUTO), count, file.get()) != count)
        return 5;
    file.reset();
    if (*version != SafetyAutoFileVersion)
        return 7;
    std::memcpy(records, read.data(), recordBytes);
    return 0;
}

std::string safetyAutoFilePath()
{
    const kv::TIniFile settings(".\\guardplan.ini");
    if (settings.ValueExists("FILE", "DATAFILE"))
        return kv::winPath(settings.ReadString("FILE", "DATAFILE", ""));
    return kv::programPath("DATA\\safetyas.dat");
}
