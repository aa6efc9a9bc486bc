#include "tests/support/NotAFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvtest {

const std::vector<NotAFile> &everyNotAFile()
{
    static const std::vector<NotAFile> kinds {NotAFile::Pipe, NotAFile::EndlessDevice};
    return kinds;
}

const char *describe(NotAFile kind)
{
    return kind == NotAFile::Pipe ? "a pipe" : "a link to /dev/zero";
}

void putNotAFile(NotAFile kind, const std::string &path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (kind == NotAFile::Pipe)
        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)) << path;
    else
        std::filesystem::create_symlink("/dev/zero", path);
}

} // namespace kvtest
