#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"

#include "Platform/DataFileReader.h"
#include "Platform/SafeFileWriter.h"

#include <algorithm>

bool updateExistingFile(const std::string &path, std::size_t offset, const std::uint8_t *bytes, std::size_t size)
{
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (!file.ok())
        return false;
    // The writer refuses a file this user may not write, as an update that could not open it.
    kv::SafeFileWriter writer(path);
    if (!writer.isOpen())
        return false;
    const std::uint64_t length = file.size();
    const std::uint64_t before = std::min<std::uint64_t>(offset, length);
    const std::uint64_t after = offset + size;
    const bool written = writer.copyFrom(file.descriptor(), 0, before)
        && writer.write(std::string(offset - before, '\0')) && writer.write(bytes, size)
        && (after >= length || writer.copyFrom(file.descriptor(), after, length - after));
    return written && writer.commit();
}
