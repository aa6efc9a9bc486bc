#include "Platform/DataFileReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

DataFileReader::DataFileReader(const std::string &path, std::uint64_t largestSize)
    : largestSize_(largestSize)
{
    // O_NONBLOCK: a pipe with no writer opens at once instead of holding the program, and is then
    // refused like every other thing that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const bool notThere = errno == ENOENT || errno == ENOTDIR;
        status_ = notThere && nothingUnderName(path) ? Status::Missing : Status::Unreadable;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        status_ = Status::Unreadable;
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        status_ = Status::NotAFile;
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    status_ = size_ > largestSize_ ? Status::TooLarge : Status::Open;
}

DataFileReader::~DataFileReader()
{
    if (stream_)
        std::fclose(stream_); // closes nothing else: the stream reads through this object
    if (fd_ >= 0)
        ::close(fd_);
}

// At the largest size: whether one more byte is there. A file that grew past its size, or that told
// none (files of the kernel's own), is found too large here.
bool DataFileReader::readPastLargestSize()
{
    char probe = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, &probe, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status_ = Status::Unreadable;
            return true;
        }
        if (n > 0)
            status_ = Status::TooLarge;
        return n > 0;
    }
}

std::size_t DataFileReader::read(void *data, std::size_t size)
{
    if (fd_ < 0 || status_ == Status::Unreadable || size == 0)
        return 0;
    if (position_ >= largestSize_) {
        readPastLargestSize();
        return 0;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, largestSize_ - position_));
    for (;;) {
        const ssize_t n = ::read(fd_, data, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status_ = Status::Unreadable;
            return 0;
        }
        position_ += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }
}

bool DataFileReader::readAll(std::string &bytes)
{
    if (fd_ < 0)
        return false;
    // A regular file tells its size; reading in pieces that large keeps a file in one allocation.
    bytes.reserve(bytes.size() + static_cast<std::size_t>(std::min<std::uint64_t>(size_, largestSize_)));
    char block[65536];
    for (;;) {
        const std::size_t n = read(block, sizeof block);
        if (n == 0)
            break;
        bytes.append(block, n);
    }
    return ok();
}

long DataFileReader::streamRead(void *cookie, char *data, std::size_t size)
{
    auto *reader = static_cast<DataFileReader *>(cookie);
    const std::size_t n = reader->read(data, size);
    if (n > 0 || reader->ok())
        return static_cast<long>(n);
    errno = reader->status() == Status::TooLarge ? EFBIG : EIO;
    return -1;
}

int DataFileReader::streamSeek(void *cookie, off64_t *offset, int whence)
{
    auto *reader = static_cast<DataFileReader *>(cookie);
    const off_t at = ::lseek(reader->fd_, *offset, whence);
    if (at < 0)
        return -1;
    reader->position_ = static_cast<std::uint64_t>(at);
    *offset = at;
    return 0;
}

std::FILE *DataFileReader::stream()
{
    if (fd_ < 0)
        return nullptr;
    if (!stream_) {
        cookie_io_functions_t functions {};
        functions.read = &DataFileReader::streamRead;
        functions.seek = &DataFileReader::streamSeek;
        stream_ = ::fopencookie(this, "rb", functions);
    }
    return stream_;
}

bool nothingUnderName(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool isDanglingLink(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0;
}

DataFileBytes readDataFile(const std::string &path, std::uint64_t largestSize)
{
    DataFileReader file(path, largestSize);
    DataFileBytes result;
    // A file already known to be too large is not read at all.
    if (file.ok() && !file.readAll(result.bytes))
        result.bytes.clear();
    result.status = file.status();
    return result;
}

} // namespace kv
