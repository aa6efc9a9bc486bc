/*
 * Swaps a file for a symbolic link to a write-only copy under /dev/shm while the object lives.
 * When the object goes, it puts a regular file holding the copy's final bytes back under the
 * original name. The constructor does nothing when /dev/shm is missing, unwritable or on the same
 * device as the file's folder; holds() then reports false and the destructor leaves the file
 * alone.
 */
#include "tests/support/UnkeepableFile.h"

#include "tests/support/TempDirTest.h"
#include "tests/support/ThreadCapabilities.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {
namespace {

constexpr char OtherFileSystem[] = "/dev/shm";

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    // The trailing slash is kept: "a/b.dat" gives "a/", and a bare name with no slash gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool onAnotherFileSystem(const std::string &path)
{
    struct stat here {}, there {};
    return ::stat(folderOf(path).c_str(), &here) == 0 && ::stat(OtherFileSystem, &there) == 0
        && S_ISDIR(there.st_mode) && here.st_dev != there.st_dev && ::access(OtherFileSystem, W_OK) == 0;
}

bool opens(const std::string &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

UnkeepableFile::UnkeepableFile(std::string path) : path_(std::move(path))
{
    if (!onAnotherFileSystem(path_))
        return;
    static int count = 0;
    // The process id and a running count keep copies apart, also of files with the same name, e.g.
    // the second file made in process 42 is named "kvtest-42-2-" followed by the file's own name.
    elsewhere_ = std::string(OtherFileSystem) + "/kvtest-" + std::to_string(::getpid()) + "-"
        + std::to_string(++count) + "-" + path_.substr(path_.rfind('/') + 1);
    std::ofstream(elsewhere_, std::ios::binary | std::ios::trunc) << fileBytes(path_);
    ::chmod(elsewhere_.c_str(), 0200);
    ::unlink(path_.c_str());
    ::symlink(elsewhere_.c_str(), path_.c_str());
    droppedCapabilities_ = dropEffectiveCapabilities(PermissionOverrides);
}

UnkeepableFile::~UnkeepableFile()
{
    if (elsewhere_.empty())
        return;
    restoreEffectiveCapabilities(droppedCapabilities_);
    // A save that replaced the file kept its mode.
    ::chmod(elsewhere_.c_str(), 0644);
    const std::string bytes = fileBytes(elsewhere_);
    ::unlink(path_.c_str());
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    ::unlink(elsewhere_.c_str());
}

bool UnkeepableFile::holds() const
{
    struct stat link {};
    return !elsewhere_.empty() && ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
        && !opens(path_, O_RDONLY) && opens(path_, O_WRONLY);
}

} // namespace kvtest
