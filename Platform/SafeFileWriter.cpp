#include "Platform/SafeFileWriter.h"

#include "Platform/FileCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

constexpr std::size_t BufferSize = 64 * 1024;

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// More links in a row than any chain the user lays; the kernel gives up at the same count.
constexpr int MostLinks = 40;

// The path a save replaces: a link is followed, link by link, to the path the last one names, so
// that the file there is replaced and every link stays; also when that file is not there (a share
// not mounted yet), so that the save creates it there or fails, and never puts a file of its own in
// the link's place. A relative link names a path from its own folder. Empty, with the reason in
// errorNumber, for links that loop or one that cannot be read.
std::string linkTarget(const std::string &path, int &errorNumber)
{
    std::string at = path;
    for (int links = 0; links < MostLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::error_code error;
        const std::string named = std::filesystem::read_symlink(at, error).string();
        if (error || named.empty()) {
            errorNumber = error ? error.value() : ENOENT;
            return {};
        }
        at = named.front() == '/' ? named : folderOf(at) + "/" + named;
    }
    errorNumber = ELOOP;
    return {};
}

std::string randomSuffix()
{
    static thread_local std::mt19937_64 generator(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char &c : suffix)
        c = digits[generator() % (sizeof digits - 1)];
    return suffix;
}

// Every write must land: a short write goes on with the rest, an interrupted one is retried.
bool writeAll(int fd, const char *bytes, std::size_t size, int &errorNumber)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        if (n == 0) {
            errorNumber = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

SafeFileWriter::SafeFileWriter(const std::string &targetPath)
{
    if (targetPath.empty()) {
        fail("no file name given", 0);
        return;
    }
    int linkError = 0;
    target_ = linkTarget(targetPath, linkError);
    if (target_.empty()) {
        target_ = targetPath;
        fail("cannot open " + targetPath + " for writing", linkError);
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !mayReplace(existing))
        return;
    const std::string folder = folderOf(target_);
    const std::string name = nameOf(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = folder + "/." + name + "." + randomSuffix() + ".tmp";
        // The mode is narrowed by the umask, as a file the program creates always was.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int errorNumber = errno;
            temporary_.clear();
            fail("cannot create a temporary file in " + folder, errorNumber);
            return;
        }
    }
    if (fd_ < 0) {
        temporary_.clear();
        fail("cannot find a free temporary name in " + folder, EEXIST);
        return;
    }
    if (exists) {
        // The replacement keeps the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd_, existing.st_mode & 07777);
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
            (void)::fchown(fd_, existing.st_uid, existing.st_gid);
    }
}

bool SafeFileWriter::mayReplace(const struct stat &existing)
{
    if (S_ISDIR(existing.st_mode)) {
        fail(target_ + " is a folder", 0);
        return false;
    }
    if (!S_ISREG(existing.st_mode)) {
        fail("cannot open " + target_ + " for writing: not a regular file", 0);
        return false;
    }
    // The rename needs only the folder's permission; the file's own is what the user set. The check
    // is made with this thread's effective identity and capabilities, so root still writes.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("cannot open " + target_ + " for writing", errno);
        return false;
    }
    return true;
}

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

bool SafeFileWriter::write(const void *data, std::size_t size)
{
    if (failed_ || fd_ < 0)
        return false;
    written_ += size;
    if (buffer_.size() + size <= BufferSize) {
        buffer_.append(static_cast<const char *>(data), size);
        return true;
    }
    if (!flushBuffer())
        return false;
    if (size <= BufferSize) {
        buffer_.assign(static_cast<const char *>(data), size);
        return true;
    }
    int errorNumber = 0;
    if (!writeAll(fd_, static_cast<const char *>(data), size, errorNumber)) {
        fail("cannot write " + temporary_, errorNumber);
        return false;
    }
    return true;
}

bool SafeFileWriter::copyFrom(int source, std::uint64_t offset, std::uint64_t length)
{
    if (failed_ || fd_ < 0 || !flushBuffer())
        return false;
    if (const int errorNumber = copyFileStretch(source, offset, fd_, written_, length)) {
        fail("cannot copy into " + temporary_, errorNumber);
        return false;
    }
    written_ += length;
    // Later writes go on at the end of the copy, which may be a hole.
    if (::lseek(fd_, static_cast<off_t>(written_), SEEK_SET) < 0) {
        fail("cannot write " + temporary_, errno);
        return false;
    }
    return true;
}

bool SafeFileWriter::flushBuffer()
{
    if (buffer_.empty())
        return true;
    int errorNumber = 0;
    const bool written = writeAll(fd_, buffer_.data(), buffer_.size(), errorNumber);
    buffer_.clear();
    if (!written)
        fail("cannot write " + temporary_, errorNumber);
    return written;
}

bool SafeFileWriter::prepare()
{
    if (prepared_)
        return true;
    if (failed_ || fd_ < 0) {
        if (error_.empty())
            fail("nothing to commit for " + target_, 0);
        discard();
        return false;
    }
    if (!flushBuffer()) {
        discard();
        return false;
    }
    if (::fsync(fd_) != 0) {
        fail("cannot flush " + temporary_, errno);
        discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("cannot close " + temporary_, errno);
        discard();
        return false;
    }
    prepared_ = true;
    return true;
}

bool SafeFileWriter::commit()
{
    if (committed_) {
        fail("nothing to commit for " + target_, 0);
        return false;
    }
    if (!prepare())
        return false;
    committed_ = true;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace " + target_, errno);
        discard();
        return false;
    }
    temporary_.clear();
    // The rename itself reaches the disk with the folder; a folder that cannot be synced (some file
    // systems refuse) still holds the whole new file.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

void SafeFileWriter::fail(const std::string &what, int errorNumber)
{
    failed_ = true;
    if (!error_.empty())
        return; // the first failure is the one that explains
    error_ = what;
    if (errorNumber != 0)
        error_ += std::string(": ") + std::strerror(errorNumber);
}

void SafeFileWriter::discard()
{
    failed_ = true;
    prepared_ = false;
    buffer_.clear();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool writeFileAtomically(const std::string &targetPath, std::string_view bytes, std::string *error)
{
    SafeFileWriter writer(targetPath);
    const bool done = writer.write(bytes) && writer.commit();
    if (!done && error)
        *error = writer.error();
    return done;
}

} // namespace kv
