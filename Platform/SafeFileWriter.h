#pragma once
// The one way the system writes a data file (instruction table, categories, autosequences, ini files,
// saved logs). The bytes go to a new temporary file in the target's own folder; only when every write,
// the flush to disk and the close have succeeded is that file renamed over the target. A full disk, a
// size limit or a read-only folder therefore never leaves a truncated file behind: either the old file
// stays byte for byte, or the new one is there whole.
//
// The target keeps what users and the analyzer rely on: an existing file's permissions and owner are
// carried over, and a link is followed so that the file it names is replaced and the link stays. A
// folder is refused. A device (or a pipe) has no content to keep and cannot be replaced: it is written
// directly, with every write checked all the same, so /dev/full fails the first write; it is opened
// without waiting, so a pipe that nobody reads fails at once.

#include "Platform/Export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

class KV_EXPORT SafeFileWriter {
public:
    // Opens the temporary file beside targetPath (a Linux path, used as given). An empty path, a
    // folder as the target or a folder that takes no new file leaves the writer closed.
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
    // The file that a commit replaces (the target, with a link followed).
    const std::string &targetPath() const { return target_; }

private:
    void openDirect();
    bool flushBuffer();
    void fail(const std::string &what, int errorNumber);
    void discard();

    std::string target_;
    std::string temporary_;
    std::string error_;
    std::string buffer_;
    int fd_ = -1;
    bool failed_ = false;
    bool prepared_ = false; // flushed and closed: only the rename is left
    bool committed_ = false;
    bool direct_ = false; // a device written in place
};

// Writes bytes as the whole new content of targetPath through a SafeFileWriter. On failure returns
// false, leaves the target as it was and, when error is given, stores what failed there.
KV_EXPORT bool writeFileAtomically(const std::string &targetPath, std::string_view bytes,
                                   std::string *error = nullptr);

} // namespace kv
