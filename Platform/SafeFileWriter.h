#pragma once
// The one way the system writes a data file (instruction table, categories, autosequences, ini files,
// saved logs). The bytes go to a new temporary file in the target's own folder; only when every write,
// the flush to disk and the close have succeeded is that file renamed over the target. A full disk, a
// size limit or a read-only folder therefore never leaves a truncated file behind: either the old file
// stays byte for byte, or the new one is there whole.
//
// The target keeps what users and the analyzer rely on: an existing file's permissions and owner are
// carried over, and a link is followed so that the file it names is replaced and the link stays (a
// Data folder that is a link elsewhere keeps working). A link whose file is not there (a share not
// mounted yet) stays a link too: the new file is made where it points, or, when that folder is not
// there either or the links loop, the writer stays closed. What could not be opened for writing is not
// replaced either, although the rename would only need the folder's permission: a file this process
// may not write (its permission bits, with this thread's identity and capabilities, so that root
// still writes), and anything that is not a regular file once links are followed (a folder, a pipe,
// a device, a socket, a link to /dev/null). The writer then stays closed, as a writer that cannot
// open its file, and nothing is written into the thing under the name.

#include "Platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct stat;

namespace kv {

class KV_EXPORT SafeFileWriter {
public:
    // Opens the temporary file beside targetPath (a Linux path, used as given). An empty path, a
    // target that is not a regular file or that this process may not write, or a folder that takes
    // no new file leaves the writer closed.
    explicit SafeFileWriter(const std::string &targetPath);
    ~SafeFileWriter(); // without a successful commit the temporary file is removed and the target kept

    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Writes all the bytes or fails; once a write has failed every later one fails too. Bytes for a
    // temporary file are gathered and written in large pieces, so record-by-record writers make few
    // system calls; a failure that only shows when they reach the file is reported by commit().
    bool write(const void *data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Appends length bytes of the file open as source, from its offset on, as if they were written:
    // the holes of a sparse file stay holes and cost nothing, so that keeping what lies in a large
    // file costs the bytes it holds, not its size (FileCopy.h). Fails as write() does.
    bool copyFrom(int source, std::uint64_t offset, std::uint64_t length);

    // Flushes to disk and closes: every byte is then in the temporary file, and only the rename is
    // left. On any failure (an earlier write included) the temporary file is removed, the target is
    // untouched and false is returned. For files saved together (FileSetWriter): all are prepared
    // before the first is renamed. A writer that is not committed removes its temporary file.
    bool prepare();
    // Prepares when that has not been done, then renames over the target. On any failure the
    // temporary file is removed, the target is untouched and false is returned. Commits once.
    bool commit();

    // What failed, with the path and the system's reason; empty while nothing failed.
    const std::string &error() const { return error_; }
    // The file that a commit replaces (the target, with its links followed).
    const std::string &targetPath() const { return target_; }

private:
    bool mayReplace(const struct stat &existing);
    bool flushBuffer();
    void fail(const std::string &what, int errorNumber);
    void discard();

    std::string target_;
    std::string temporary_;
    std::string error_;
    std::string buffer_;
    int fd_ = -1;
    std::uint64_t written_ = 0; // the size of the temporary file, gathered bytes included
    bool failed_ = false;
    bool prepared_ = false; // flushed and closed: only the rename is left
    bool committed_ = false;
};

// Writes bytes as the whole new content of targetPath through a SafeFileWriter. On failure returns
// false, leaves the target as it was and, when error is given, stores what failed there.
KV_EXPORT bool writeFileAtomically(const std::string &targetPath, std::string_view bytes,
                                   std::string *error = nullptr);

} // namespace kv
