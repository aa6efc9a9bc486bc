#include "Platform/DamagedFileKeeper.h"

#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"

#include <memory>
#include <sys/stat.h>
#include <utility>

namespace kv {
namespace {

// Far more copies than a folder would ever hold; past it the folder is not one to fill further.
constexpr int MaxCopyNumber = 9999;

bool nameTaken(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string copyName(const std::string &path, int number)
{
    return path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
}

// The first number under which no file of the set has a copy yet.
int freeCopyNumber(const std::vector<std::string> &paths)
{
    for (int number = 1; number <= MaxCopyNumber; ++number) {
        bool taken = false;
        for (const std::string &path : paths)
            taken = taken || nameTaken(copyName(path, number));
        if (!taken)
            return number;
    }
    return 0;
}

// Streams the file into the writer; the writer's own checks report a failed write. The copy takes
// the file whole, however large it grew: it is what the user must not lose.
bool copyInto(DataFileReader &in, const std::string &source, SafeFileWriter &writer, std::string &error)
{
    char block[65536];
    std::size_t n;
    while ((n = in.read(block, sizeof block)) > 0) {
        if (!writer.write(block, n)) {
            error = writer.error();
            return false;
        }
    }
    if (!in.ok()) {
        error = "cannot read " + source;
        return false;
    }
    return true;
}

} // namespace

bool keepFilesBeside(const std::vector<std::string> &paths, std::vector<std::string> *copies, std::string *error)
{
    std::string failure;
    const auto failed = [&]() {
        if (error)
            *error = failure;
        return false;
    };
    // Only a regular file has content to keep; the check is made on the file opened for the copy,
    // which never waits, so a pipe put under the name cannot hold the save.
    std::vector<std::string> sources;
    std::vector<std::unique_ptr<DataFileReader>> readers;
    for (const std::string &path : paths) {
        auto reader = std::make_unique<DataFileReader>(path, DataFileReader::NoSizeLimit);
        if (reader->status() == DataFileReader::Status::Missing || reader->status() == DataFileReader::Status::NotAFile)
            continue;
        sources.push_back(path);
        readers.push_back(std::move(reader));
    }
    if (copies)
        copies->clear();
    if (sources.empty())
        return true;
    const int number = freeCopyNumber(paths);
    if (number == 0) {
        failure = "no free name for a copy of " + sources.front();
        return failed();
    }
    // Every copy is written whole before any of them gets its name, so the set lands together.
    FileSetWriter set;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!copyInto(*readers[i], sources[i], set.add(copyName(sources[i], number)), failure))
            return failed();
    if (!set.commit()) {
        failure = set.error();
        return failed();
    }
    if (copies)
        for (const std::string &source : sources)
            copies->push_back(copyName(source, number));
    return true;
}

DamagedFileKeeper::DamagedFileKeeper(std::vector<std::string> paths) : paths_(std::move(paths)) {}

bool DamagedFileKeeper::keepBeforeSave()
{
    if (!damaged_)
        return true;
    error_.clear();
    if (!keepFilesBeside(paths_, &copies_, &error_))
        return false;
    damaged_ = false;
    return true;
}

} // namespace kv
