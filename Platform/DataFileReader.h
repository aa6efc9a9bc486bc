#pragma once
// The one way the system opens a data or settings file for reading. Whatever stands under a data
// file's name, opening it never waits and reading it always ends:
//
// - Only a regular file opens (a link is followed to what it names). A folder, a pipe, a socket or
//   a device is not a file that holds data: it counts as a file that cannot be opened, and nothing
//   is read from it. A pipe would hold the program until a writer came; /dev/zero would never end.
// - A link whose file cannot be reached (a share not mounted yet, a loop of links) is a file that
//   cannot be opened, never a missing one: the file it names may well hold the user's data, and a
//   reader that took it for missing would start afresh and let the next save put a new file there.
// - The file is opened without waiting (O_NONBLOCK) and judged by what was opened (fstat), so that
//   nothing can be swapped in between the check and the read.
// - Every file has a largest size, stated by its reader: no read goes past it. A file whose size
//   is over it counts as too large as soon as it is opened; one that only shows more bytes while it
//   is read (it grew, or its size was not told) counts as too large when the reader gets there.
//   Either way its first largestSize bytes can still be read, for the readers that show what a
//   damaged file held; most readers take a file that is not read whole as damaged or unreadable.
//
//     kv::DataFileReader file(path, LargestTableBytes);
//     std::string bytes;
//     if (!file.readAll(bytes))
//         return CannotOpen; // missing, not a regular file, unreadable or too large
//
// Readers written against a C stream get one over the same bounded reads (stream()); a read past
// the largest size or a failed read sets its error indicator.

#include "Platform/Export.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <sys/types.h>

namespace kv {

class KV_EXPORT DataFileReader {
public:
    enum class Status {
        Open,       // a regular file, no larger than its largest size so far
        Missing,    // nothing under the name, not even a link (or a folder on the way is missing)
        NotAFile,   // a folder, pipe, socket or device stands under the name
        Unreadable, // there, but it cannot be opened (permissions, a link whose file cannot be
                    // reached) or a read failed
        TooLarge,   // larger than its largest size
    };

    // For a file that has no largest size of its own: a copy of whatever a damaged file holds.
    static constexpr std::uint64_t NoSizeLimit = std::numeric_limits<std::uint64_t>::max();

    // Opens path (a Linux path, used as given) for reading, never waiting. A file whose size is
    // over largestSize opens all the same, with the status TooLarge.
    DataFileReader(const std::string &path, std::uint64_t largestSize);
    ~DataFileReader();
    DataFileReader(const DataFileReader &) = delete;
    DataFileReader &operator=(const DataFileReader &) = delete;

    Status status() const { return status_; }
    // Whether a regular file was opened; its bytes can be read (up to the largest size) even when
    // it turned out too large.
    bool isOpen() const { return fd_ >= 0; }
    // Whether the file opened and nothing went wrong yet: not too large, no failed read.
    bool ok() const { return status_ == Status::Open; }
    // The size the file had when it was opened; 0 when it did not open.
    std::uint64_t size() const { return size_; }
    // The open file, for a copy that skips its holes (SafeFileWriter::copyFrom); -1 when it did not
    // open. Reads through it ignore the largest size.
    int descriptor() const { return fd_; }

    // Up to size bytes from where the last read ended; 0 at the end of the file, at the largest size
    // (the status then says whether more was there) or after a failed read.
    std::size_t read(void *data, std::size_t size);
    // The rest of the file, up to the largest size, appended to bytes. True when the file was read
    // to its end and is no larger than its largest size.
    bool readAll(std::string &bytes);

    // A C stream over read(), owned by the reader and closed with it; null when the file did not
    // open. Its error indicator is set by a read past the largest size or a failed read. It can be
    // rewound and positioned like a file's own stream.
    std::FILE *stream();

private:
    static long streamRead(void *cookie, char *data, std::size_t size);
    static int streamSeek(void *cookie, off64_t *offset, int whence);
    bool readPastLargestSize();

    int fd_ = -1;
    Status status_ = Status::Missing;
    std::uint64_t largestSize_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::FILE *stream_ = nullptr;
};

// The whole of a data file of at most largestSize bytes, in one call.
struct DataFileBytes {
    DataFileReader::Status status = DataFileReader::Status::Missing;
    std::string bytes; // empty unless status is Open

    bool ok() const { return status == DataFileReader::Status::Open; }
};
KV_EXPORT DataFileBytes readDataFile(const std::string &path, std::uint64_t largestSize);

// Whether nothing stands under the name, links not followed: what a reader finds Missing. A link
// whose file is not there is something.
KV_EXPORT bool nothingUnderName(const std::string &path);
// Whether the name holds a link whose file cannot be reached: what it names is not there, or the
// links loop.
KV_EXPORT bool isDanglingLink(const std::string &path);

} // namespace kv
