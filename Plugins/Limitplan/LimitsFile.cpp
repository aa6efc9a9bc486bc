#include "Plugins/Limitplan/LimitsFile.h"

#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limitplan {

std::string limitsFilePath()
{
    return kv::programPath("DATA\\limits.dat");
}

LimitsFileRead readLimitsFile(const std::string &path, LimitTables &tables)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? LimitsFileRead::Missing : LimitsFileRead::Unreadable;
    if (S_ISDIR(info.st_mode))
        return LimitsFileRead::Unreadable;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LimitsFileRead::Unreadable;
    LimitTablesImage image{};
    std::size_t size = 0;
    bool failed = false;
    while (size < image.size()) {
        const ssize_t n = ::read(fd, image.data() + size, image.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed)
        return LimitsFileRead::Unreadable;
    decodeLimitTables(image.data(), size, tables);
    const bool extra = S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > image.size();
    return extra ? LimitsFileRead::ReadWithExtra : LimitsFileRead::Read;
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
