#include "Platform/VersionedRecordFile.h"

#include "Platform/SafeFileWriter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace kv {

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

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
    // A folder opens like a file here, but never held records: it is a file that cannot be opened.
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
    if (static_cast<std::uint64_t>(status.st_size) != recordBytes + 4)
        return 6;
    std::uint8_t word[4];
    if (std::fread(word, sizeof word, 1, file.get()) != 1)
        return 5;
    *version = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
               static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    std::vector<std::uint8_t> read(recordBytes);
    if (std::fread(read.data(), 1, recordBytes, file.get()) != recordBytes)
        return 5;
    file.reset();
    if (*version != expectedVersion)
        return 7;
    std::memcpy(records, read.data(), recordBytes);
    return 0;
}

} // namespace kv
