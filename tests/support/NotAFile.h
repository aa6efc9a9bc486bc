#pragma once
// What can stand under a data file's name without being a file: a pipe that nobody writes to, whose
// open waits for a writer and whose read waits for bytes; and a link to /dev/zero, which opens as
// a file and never ends. A reader must take either as a file that cannot be opened, and end at once.
// A regular file far larger than any the reader takes must not be read whole either.
//
// Each reader of a data file is one row of one check, laid out by the test of its own folder:
//
//     kvtest::expectEveryReaderEndsAtOnce({
//         {"limits.dat, the limits frame", path("Data/limits.dat"),
//          [&] { frame = makeFrame(); },                      // run first, not timed
//          [&] { kvtest::MessageBoxScript boxes; boxes.expect(...); frame->refreshFrame(); },
//          [&] { ... },                                        // the file larger than its largest size
//          [&] { delete frame; }},
//     });

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvtest {

enum class NotAFile { Pipe, EndlessDevice };

const std::vector<NotAFile> &everyNotAFile();
const char *describe(NotAFile kind);

// Replaces whatever is at path (a file, a link) by the thing; its folder must exist.
void putNotAFile(NotAFile kind, const std::string &path);

// Replaces whatever is at path by a regular file of a terabyte that takes no room on the disk:
// larger than any data file, and far too large to be read whole in the time a test has.
void putOversizedFile(const std::string &path);

// Replaces whatever is at path by a regular file of size bytes that takes no room on the disk: start,
// then zeros.
void putSparseFile(const std::string &path, std::uint64_t size, const std::string &start = {});

struct FileReaderRow {
    std::string name; // the file and its reader
    std::string file; // the data file's full path
    // Optional: what has to run before each read, not timed (building a frame, starting the host).
    std::function<void()> prepare = {};
    // Reads the file as the program does and checks what it does with a file that cannot be opened:
    // its box, or its result.
    std::function<void()> read;
    // Optional: reads an oversized file and checks what the reader does with a file larger than its
    // largest size (its case for a damaged or unreadable file, or the part it reads).
    std::function<void()> readOversized = {};
    // Optional: runs after each read (closing what prepare built).
    std::function<void()> done = {};
    // The largest size the reader takes, when it has one: the oversized file is then one byte larger,
    // so that only the reader's own size check can tell it from a file it takes. Without it, the
    // oversized file is a terabyte.
    std::uint64_t largestSize = 0;
    // Optional: what the oversized file begins with (the rest is zeros): content the reader would
    // take from a file of its size, so that only its size check can refuse it.
    std::string oversizedStart = {};
};

// For each row, and for a pipe, a link to /dev/zero and (where the row checks it) an oversized file
// (one byte over the row's largest size, or a terabyte) under the file's name in turn: the read must end within a second and do what the row checks. A
// read that never ends stops the test binary with a message instead of holding it. The file's own
// content comes back after each read.
void expectEveryReaderEndsAtOnce(const std::vector<FileReaderRow> &rows);

} // namespace kvtest
