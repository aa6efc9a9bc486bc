#include "Platform/VersionedRecordFile.h"

#include "Platform/DataFileReader.h"
#include "Platform/SafeFileWriter.h"

#include <cstring>
#include <string>

namespace kv {

int writeVersionedRecordFile(const char *path, std::uint32_t version, const void *records, std::size_t recordBytes)
{
    if (!path || !records || recordBytes == 0)
        return 1;
    SafeFileWriter file(path);
    if (!file.isOpen())
        return 3;
    const std::uint8_t word[4] = {static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(version >> 8),
                                  static_cast<std::uint8_t>(version >> 16), static_cast<std::uint8_t>(version >> 24)};
    if (!file.write(word, sizeof word) || !file.write(records, recordBytes))
        return 4;
    return file.commit() ? 0 : 4;
}

int readVersionedRecordFile(const char *path, std::uint32_t expectedVersion, void *records, std::size_t recordBytes,
                            std::uint32_t *version)
{
    if (!path || !records || !version || recordBytes == 0)
        return 1;
    // The file is the version word and the records, nothing more: no read goes past that.
    DataFileReader file(path, recordBytes + 4);
    if (!file.isOpen()) {
        *version = 0;
        return 2;
    }
    if (file.size() != recordBytes + 4)
        return 6;
    std::uint8_t word[4];
    if (file.read(word, sizeof word) != sizeof word)
        return 5;
    *version = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
               static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    std::string bytes;
    if (!file.readAll(bytes) || bytes.size() != recordBytes)
        return 5;
    if (*version != expectedVersion)
        return 7;
    std::memcpy(records, bytes.data(), recordBytes);
    return 0;
}

} // namespace kv
