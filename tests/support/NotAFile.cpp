/*
 * Checks that data-file readers give up at once on things that are not regular files. Each row's
 * file is swapped in turn for a pipe, a link to /dev/zero and, where the row asks, a sparse
 * oversized file. The row's read is timed, and the file's original content is put back. A Watchdog
 * around each read ends a binary whose read hangs, and for a pipe it is handed a release that
 * opens and closes a writer.
 */
#include "tests/support/NotAFile.h"

#include "tests/support/Watchdog.h"

#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {
namespace {

using namespace std::chrono_literals;

// Well under a second for any reader; the watchdog's limit, far longer, covers a start of the host
// besides the read, and only stops a read that would never end.
constexpr auto ReadLimit = 1000ms;
// The watchdog's limit, twenty times ReadLimit.
constexpr auto StopLimit = 20s;

void removeWhatIsThere(const std::string &path)
{
    std::error_code ignored;
    // The error is ignored because an empty path is fine. On a link, remove deletes the link
    // itself, never /dev/zero.
    std::filesystem::remove(path, ignored);
}

std::optional<std::string> regularContent(const std::string &path)
{
    std::error_code error;
    // symlink_status counts any link as not a regular file, so a link to /dev/zero is never read
    // through. With nullopt, restore only removes what is there.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void restore(const std::string &path, const std::optional<std::string> &content)
{
    removeWhatIsThere(path);
    // Without saved content, the pipe or link is removed and nothing is written in its place.
    if (content)
        std::ofstream(path, std::ios::binary) << *content;
}

// A reader that waits for the pipe's writer is let go by a writer that comes and goes at once: its
// open returns, and its read finds the end.
void releaseReadersOf(const std::string &pipe)
{
    // With O_NONBLOCK, opening for writing when no reader waits fails at once instead of blocking,
    // so the release cannot hang itself.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
}

void expectReadEndsAtOnce(const FileReaderRow &row, const std::string &what, const std::function<void()> &read,
                          std::function<void()> release = {})
{
    SCOPED_TRACE(row.name + " with " + what);
    Watchdog watchdog(row.name + " with " + what + " under its name", StopLimit, std::move(release));
    if (row.prepare)
        row.prepare();
    // Only read() is timed; prepare and done lie outside the measured span.
    const auto start = std::chrono::steady_clock::now();
    read();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, ReadLimit) << "the read took "
                               << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    if (row.done)
        row.done();
}

} // namespace

const std::vector<NotAFile> &everyNotAFile()
{
    static const std::vector<NotAFile> kinds {NotAFile::Pipe, NotAFile::EndlessDevice};
    return kinds;
}

const char *describe(NotAFile kind)
{
    return kind == NotAFile::Pipe ? "a pipe" : "a link to /dev/zero";
}

void putNotAFile(NotAFile kind, const std::string &path)
{
    removeWhatIsThere(path);
    if (kind == NotAFile::Pipe)
        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)) << path;
    else
        std::filesystem::create_symlink("/dev/zero", path);
}

void putOversizedFile(const std::string &path)
{
    // 1 << 40 is 1,099,511,627,776 bytes.
    putSparseFile(path, std::uint64_t(1) << 40);
}

void putSparseFile(const std::string &path, std::uint64_t size, const std::string &start)
{
    removeWhatIsThere(path);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    const std::size_t written = std::fwrite(start.data(), 1, start.size(), file);
    // The buffered bytes are flushed before the descriptor-level ftruncate. ftruncate then extends
    // the file to size with a hole that reads as zeros, or cuts it if size is smaller.
    std::fflush(file);
    EXPECT_EQ(start.size(), written) << path;
    const int truncated = ::ftruncate(::fileno(file), static_cast<off_t>(size));
    std::fclose(file);
    ASSERT_EQ(0, truncated) << path;
}

void expectEveryReaderEndsAtOnce(const std::vector<FileReaderRow> &rows)
{
    for (const FileReaderRow &row : rows) {
        // Taken once per row before any swap, and restored after each kind.
        const std::optional<std::string> content = regularContent(row.file);
        for (const NotAFile kind : everyNotAFile()) {
            putNotAFile(kind, row.file);
            const std::string file = row.file;
            expectReadEndsAtOnce(row, describe(kind), row.read,
                                 kind == NotAFile::Pipe ? std::function<void()>([file] { releaseReadersOf(file); })
                                                        : std::function<void()>());
            restore(row.file, content);
        }
        if (row.readOversized) {
            // For example, largestSize 4096 gives a 4097-byte file of oversizedStart then zeros.
            // With 0, the file is a terabyte.
            if (row.largestSize > 0) {
                putSparseFile(row.file, row.largestSize + 1, row.oversizedStart);
                expectReadEndsAtOnce(row, "a file one byte over its largest size", row.readOversized);
            } else {
                putSparseFile(row.file, std::uint64_t(1) << 40, row.oversizedStart);
                expectReadEndsAtOnce(row, "a file of a terabyte", row.readOversized);
            }
            restore(row.file, content);
        }
    }
}

} // namespace kvtest
