/*
 * Reads the file as a load would, then compares its record count, each record's step count and
 * finally its byte size against what a save of the kept model would write.
 */
#include "INSTR/AutosequenceFileCheck.h"

#include "INSTR/TautosequenceFile.h"

#include <filesystem>
#include <sys/stat.h>

bool autosequenceFileHoldsMore(const std::string &path, std::size_t keptRecords, std::size_t keptSteps)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    TautosequenceFile file;
    if (file.read(path) != 0 || file.records.size() > keptRecords)
        return true;
    std::uintmax_t used = AsqHeaderSize;
    for (const TautosequenceFileStorage &record : file.records) {
        if (record.stepCount > keptSteps)
            return true;
        // Steps are 16-bit words, so a record of 24 steps adds 48 bytes to its fixed part.
        used += AsqRecordFixedSize + 2 * std::uintmax_t{record.stepCount};
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error || size > used;
}
