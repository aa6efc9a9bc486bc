/*
 * Clears the write bits of each file and drops the thread's write-override capability while the
 * object lives; the destructor restores the capability and then each saved mode.
 */
#include "tests/support/UnwritableFiles.h"

#include "tests/support/ThreadCapabilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {

UnwritableFiles::UnwritableFiles(std::vector<std::string> paths) : paths_(std::move(paths))
{
    for (const std::string &path : paths_) {
        struct stat st {};
        // A file stat cannot see is recorded as 0644; write bits are masked off next, e.g. 0664
        // becomes 0444 until the object goes.
        modes_.push_back(::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644);
        ::chmod(path.c_str(), modes_.back() & ~0222);
    }
    droppedCapabilities_ = dropEffectiveCapabilities(WriteOverride);
}

UnwritableFiles::~UnwritableFiles()
{
    restoreEffectiveCapabilities(droppedCapabilities_);
    for (std::size_t i = 0; i < paths_.size(); ++i)
        ::chmod(paths_[i].c_str(), modes_[i]);
}

bool UnwritableFiles::hold() const
{
    for (const std::string &path : paths_) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
    }
    return true;
}

} // namespace kvtest
