#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"

#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

bool updateExistingFile(const std::string &path, std::size_t offset, const std::uint8_t *bytes, std::size_t size)
{
    if (!kv::fileExists(path) || kv::directoryExists(path))
        return false;
    // The file must take an update as it stands (a read-only file refuses one).
    std::FILE *file = std::fopen(path.c_str(), "r+b");
    if (!file)
        return false;
    std::fclose(file);
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail())
        return false;
    if (content.size() < offset + size)
        content.resize(offset + size, '\0');
    std::copy_n(bytes, size, content.begin() + std::ptrdiff_t(offset));
    return kv::writeFileAtomically(path, content);
}
