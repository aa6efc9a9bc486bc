#include "Platform/LogFile.h"

#include "Platform/Paths.h"

#include <cstdio>
#include <ctime>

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
    std::FILE *file = std::fopen(winPath(fileName).c_str(), "ab");
    if (!file)
        return -1;
    // The log was written in text mode: every line ends with CR LF.
    const int written = std::fprintf(file, "%s%s\r\n", prefix.c_str(), text ? text : "");
    const int closed = std::fclose(file);
    return written < 0 || closed != 0 ? -1 : 0;
}

} // namespace kv
