#include "INSTR/DataFile.h"

#include <sys/stat.h>

namespace datafile {

File openForReading(const std::string &path)
{
    if (path.empty())
        return nullptr;
    File file(std::fopen(path.c_str(), "rb"));
    struct stat st {};
    if (file && (::fstat(::fileno(file.get()), &st) != 0 || S_ISDIR(st.st_mode)))
        return nullptr;
    return file;
}

} // namespace datafile
