/*
 * Sets a file's mode to 000 and drops the thread's permission-override capabilities for the
 * object's life; the destructor restores the capabilities first, then the saved mode.
 */
#include "tests/support/UnreadableFile.h"

#include "tests/support/ThreadCapabilities.h"

#include <cstdio>
#include <sys/stat.h>

namespace kvtest {

UnreadableFile::UnreadableFile(std::string path) : path_(std::move(path))
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
        mode_ = st.st_mode & 07777;
    ::chmod(path_.c_str(), 0);
    droppedCapabilities_ = dropEffectiveCapabilities(PermissionOverrides);
}

UnreadableFile::~UnreadableFile()
{
    restoreEffectiveCapabilities(droppedCapabilities_);
    ::chmod(path_.c_str(), mode_);
}

bool UnreadableFile::holds() const
{
    std::FILE *file = std::fopen(path_.c_str(), "rb");
    if (!file)
        return true;
    std::fclose(file);
    return false;
}

} // namespace kvtest
