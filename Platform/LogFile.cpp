#include "Platform/LogFile.h"

#include "Platform/Paths.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

std::string logTimePrefix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!::localtime_r(&now, &local))
        return {};
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, "%c - ", &local);
    return std::string(buffer, n);
}

int appendLogLine(const std::string &fileName, const char *text)
{
    const std::string prefix = logTimePrefix();
    if (prefix.empty())
        return -1;
    // Opened without waiting and appended to only when it is a regular file: a pipe under the log's
    // name would hold the program at its first logged line until a reader came.
    const int fd = ::open(winPath(fileName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return -1;
    }
    std::FILE *file = ::fdopen(fd, "ab");
    if (!file) {
        ::close(fd);
        return -1;
    }
    // The log was written in text mode: every line ends with CR LF.
    const int written = std::fprintf(file, "%s%s\r\n", prefix.c_str(), text ? text : "");
    const int closed = std::fclose(file);
    return written < 0 || closed != 0 ? -1 : 0;
}

} // namespace kv
