#pragma once
// The autosequence file (".asq"): a 130-byte header with two 64-byte titles and a record count, then
// the records, each with two 64-byte titles, the port and speed word and a counted list of step
// words. Binary, little-endian, nothing between fields or records.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kv {
class SafeFileWriter;
}

constexpr std::size_t AsqTitleSize = 64;
constexpr std::size_t AsqHeaderSize = 130;
constexpr std::size_t AsqRecordFixedSize = 132; // then 2 bytes per step word
// The most step words of a record that a read keeps: the most any reader of these files uses (a
// test procedure's 96; an autosequence uses 24). The count and the step counts bound what is read,
// not the file's size: a record's further words are passed over unread, and so is anything after
// the last record.
constexpr std::size_t AsqStepsKept = 96;

struct TautosequenceFileHeader {
    TautosequenceFileHeader();

    char title[64];
    char title2[64];
    std::uint16_t count;
};

struct TautosequenceFileStorage {
    TautosequenceFileStorage();

    char title1[64];
    char title2[64];
    std::uint16_t portBaud;
    // The words the record holds; a record read from a file keeps the first AsqStepsKept of them in
    // steps, and one that keeps fewer than stepCount says is not whole: it is never written.
    std::uint16_t stepCount;
    std::vector<std::uint16_t> steps;
};

// Raised inside the writer and the reader and turned into their result codes; never leaves them.
struct TInvalidWrite {};
struct TInvalidRead {
    int place;
};

class TautosequenceFile : public TautosequenceFileHeader {
public:
    // 0 written; -1 the file cannot be created; -3 a write or the flush to disk came back short (the
    // file then keeps its previous content whole), or a record holds fewer step words than its
    // stepCount (a read passed the others over): written, it would lose them.
    // The count and every step count are taken from the vectors.
    int write(const std::string &path);
    // The same bytes into a writer that its owner commits (a file saved together with others): 0, or
    // -3 when they could not be written.
    int write(kv::SafeFileWriter &file);

    // Each record's step words as they are read, every one of them, in pieces (record: its place
    // in the file): for a reader that looks at every stored word without keeping them all.
    using StepWordsSeen = std::function<void(std::size_t record, std::span<const std::uint16_t> words)>;

    // 0 read; -1 the file cannot be opened (missing, or not a regular file); -2 the header's count is
    // 0; -3 the file ends inside the header or a record (the records completed before stay), or a
    // read failed. Bytes after the last record are ignored, whatever their number. Each record keeps
    // at most AsqStepsKept step words; its other words are read only for seen, when it is given.
    int read(const std::string &path, const StepWordsSeen &seen = {});

    std::string titleText() const;
    std::string title2Text() const;

    std::vector<TautosequenceFileStorage> records;
};
