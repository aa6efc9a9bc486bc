#include "Platform/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

constexpr std::size_t BlockSize = 1 << 20;

struct Stretch {
    std::uint64_t begin;
    std::uint64_t end;
};

// The next stretch of data at or after offset, below end; an empty one when only holes are left. A
// file system that does not know holes reports everything from offset on as data.
int nextData(int source, std::uint64_t offset, std::uint64_t end, Stretch &data)
{
    const off_t begin = ::lseek(source, static_cast<off_t>(offset), SEEK_DATA);
    if (begin < 0) {
        if (errno == ENXIO) { // nothing but holes up to the end of the file
            data = {end, end};
            return 0;
        }
        if (errno != EINVAL && errno != EOPNOTSUPP)
            return errno;
        data = {offset, end};
        return 0;
    }
    const off_t hole = ::lseek(source, begin, SEEK_HOLE);
    data.begin = std::min<std::uint64_t>(static_cast<std::uint64_t>(begin), end);
    data.end = hole < 0 ? end : std::min<std::uint64_t>(static_cast<std::uint64_t>(hole), end);
    return 0;
}

int copyData(int source, int destination, const Stretch &data, std::int64_t shift, std::vector<char> &block)
{
    for (std::uint64_t at = data.begin; at < data.end;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), data.end - at));
        const ssize_t n = ::pread(source, block.data(), wanted, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0; // the file became shorter: its end is a hole
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(destination, block.data() + done, static_cast<std::size_t>(n - done),
                                       static_cast<off_t>(static_cast<std::int64_t>(at) + shift + done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : ENOSPC;
            done += w;
        }
        at += static_cast<std::uint64_t>(n);
    }
    return 0;
}

} // namespace

int copyFileStretch(int source, std::uint64_t sourceOffset, int destination, std::uint64_t destinationOffset,
                    std::uint64_t length)
{
    const std::uint64_t end = sourceOffset + length;
    const std::int64_t shift = static_cast<std::int64_t>(destinationOffset - sourceOffset);
    std::vector<char> block;
    for (std::uint64_t at = sourceOffset; at < end;) {
        Stretch data {};
        if (const int error = nextData(source, at, end, data))
            return error;
        if (data.begin >= data.end)
            break;
        if (block.empty())
            block.resize(BlockSize);
        if (const int error = copyData(source, destination, data, shift, block))
            return error;
        at = data.end;
    }
    // The holes at the end take their place as the file's size.
    struct stat st {};
    if (::fstat(destination, &st) != 0)
        return errno;
    const std::uint64_t size = destinationOffset + length;
    if (static_cast<std::uint64_t>(st.st_size) < size && ::ftruncate(destination, static_cast<off_t>(size)) != 0)
        return errno;
    return 0;
}

} // namespace kv
