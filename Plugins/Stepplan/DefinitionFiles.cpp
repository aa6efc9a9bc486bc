#include "Plugins/Stepplan/DefinitionFiles.h"

namespace {

constexpr std::size_t LongestLine = 1023;

} // namespace

bool readDefinitionLine(std::FILE *file, std::string &line)
{
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return false;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        if (line.size() > LongestLine + 1)
            return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() <= LongestLine;
}
