// The limits file reader over any file content: it takes at most the first 220 bytes over the
// tables it is given and keeps the rest; what it read is written back and reads the same again.

#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Limitplan/LimitsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string &scratchFile()
{
    static const std::string file = "/tmp/kv-fuzz-limits-" + std::to_string(::getpid()) + ".dat";
    return file;
}

void writeRaw(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = scratchFile();
    writeRaw(path, data, size);
    const LimitTables before = limitplan::defaultLimitTables();
    LimitTables tables = before;
    const limitplan::LimitsFileRead expected =
        size > LimitTablesBytes ? limitplan::LimitsFileRead::ReadWithExtra : limitplan::LimitsFileRead::Read;
    if (limitplan::readLimitsFile(path, tables) != expected)
        std::abort();
    const LimitTablesImage read = encodeLimitTables(tables);
    const LimitTablesImage kept = encodeLimitTables(before);
    for (std::size_t k = 0; k < read.size(); ++k)
        if (read[k] != (k < size ? data[k] : kept[k]))
            std::abort();

    if (!limitplan::writeLimitsFile(path, tables))
        std::abort();
    LimitTables again{};
    if (limitplan::readLimitsFile(path, again) != limitplan::LimitsFileRead::Read || !(again == tables))
        std::abort();
    std::remove(path.c_str());
    return 0;
}
