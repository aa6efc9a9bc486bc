#pragma once
// Several files saved by one action (an import, a download) land together or not at all. Each file
// goes through its own SafeFileWriter to a temporary file beside its target; commit() first prepares
// every one of them (all bytes written, flushed to disk and closed, each step checked) and only when
// all have succeeded renames them over their targets, in the order they were added. A full disk or a
// size limit on the third file therefore leaves the first two targets byte for byte as they were.
//
// A rename within a folder needs no space and does not fail for it. Should one fail all the same (a
// target that became a folder meanwhile), the files before it have landed and it and those after it
// have not: commit() says so in error() and names the file in failedTarget().

#include "Platform/Export.h"
#include "Platform/SafeFileWriter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class KV_EXPORT FileSetWriter {
public:
    FileSetWriter() = default;
    ~FileSetWriter(); // without a commit every temporary file is removed and every target kept

    FileSetWriter(const FileSetWriter &) = delete;
    FileSetWriter &operator=(const FileSetWriter &) = delete;

    // Opens the temporary file of one more target (a Linux path, used as given) and hands back its
    // writer, valid until commit(). The set commits it: calling its own commit() would land it alone.
    SafeFileWriter &add(const std::string &targetPath);
    // One more target with its whole content; false when the write failed already.
    bool add(const std::string &targetPath, std::string_view bytes);

    // Prepares every file, then renames them all. False on any failure, and then the temporary files
    // are gone; only a failed rename leaves the files before it landed. Commits once.
    bool commit();

    // What failed, with the path and the system's reason; empty while nothing failed.
    const std::string &error() const { return error_; }
    // The target, as it was added, whose write, flush, close or rename failed; empty while none did.
    const std::string &failedTarget() const { return failedTarget_; }

private:
    struct File {
        std::string target;
        std::unique_ptr<SafeFileWriter> writer;
    };

    bool fail(const File &file, const std::string &what);

    std::vector<File> files_;
    std::string error_;
    std::string failedTarget_;
    bool committed_ = false;
};

} // namespace kv
