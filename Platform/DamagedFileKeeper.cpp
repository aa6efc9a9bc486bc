#include "Platform/DamagedFileKeeper.h"

#include "Platform/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace kv {
namespace {

// Far more copies than a folder would ever hold; past it the folder is not one to fill further.
constexpr int MaxCopyNumber = 9999;

bool isRegularFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

// Streams the file into the writer; the writer's own checks report a failed write.
bool copyInto(const std::string &source, SafeFileWriter &writer, std::string &error)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(source.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = "cannot read " + source + ": " + std::strerror(errno);
        return false;
    }
    char block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, in.get())) > 0) {
        if (!writer.write(block, n)) {
            error = writer.error();
            return false;
        }
    }
    if (std::ferror(in.get())) {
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
    std::vector<std::string> sources;
    for (const std::string &path : paths)
        if (isRegularFile(path))
            sources.push_back(path);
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
    std::vector<std::unique_ptr<SafeFileWriter>> writers;
    for (const std::string &source : sources) {
        writers.push_back(std::make_unique<SafeFileWriter>(copyName(source, number)));
        if (!writers.back()->isOpen()) {
            failure = writers.back()->error();
            return failed();
        }
        if (!copyInto(source, *writers.back(), failure))
            return failed();
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (!writers[i]->commit()) {
            failure = writers[i]->error();
            return failed();
        }
        if (copies)
            copies->push_back(writers[i]->targetPath());
    }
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
