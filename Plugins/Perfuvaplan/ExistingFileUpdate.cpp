#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"

#include "Platform/DataFileReader.h"
#include "Platform/SafeFileWriter.h"

#include <algorithm>
#include <cstdio>

bool updateExistingFile(const std::string &path, std::size_t offset, const std::uint8_t *bytes, std::size_t size)
{
    kv::DataFileBytes file = kv::readDataFile(path, LargestUpdatedFile);
    if (!file.ok())
        return false;
    // The file must take an update as it stands (a read-only file refuses one).
    std::FILE *update = std::fopen(path.c_str(), "r+b");
    if (!update)
        return false;
    std::fclose(update);
    std::string &content = file.bytes;
    if (content.size() < offset + size)
        content.resize(offset + size, '\0');
    std::copy_n(bytes, size, content.begin() + std::ptrdiff_t(offset));
    return kv::writeFileAtomically(path, content);
}
