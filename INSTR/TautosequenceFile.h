#pragma once
// The autosequence file (".asq"): a 130-byte header with two 64-byte titles and a record count, then
// the records, each with two 64-byte titles, the port and speed word and a counted list of step
// words. Binary, little-endian, nothing between fields or records.

#include <cstdint>
#include <string>
#include <vector>

namespace kv {
class SafeFileWriter;
}

constexpr std::size_t AsqTitleSize = 64;
constexpr std::size_t AsqHeaderSize = 130;
constexpr std::size_t AsqRecordFixedSize = 132; // then 2 bytes per step word
// The largest autosequence file read: the largest the system writes, the test procedure file, is
// 162,130 bytes (500 records of 96 steps); this leaves room for longer step lists.
constexpr std::uint64_t LargestAutosequenceFile = 1 << 20;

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
// file then keeps its previous content whole).
    // The count and every step count are taken from the vectors.
    int write(const std::string &path);
    // The same bytes into a writer that its owner commits (a file saved together with others): 0, or
    // -3 when they could not be written.
    int write(kv::SafeFileWriter &file);
    // 0 read; -1 the file cannot be opened (missing, or not a regular file); -2 the header's count is
    // 0; -3 the file ends inside the header or a record (the records completed before stay), or it
    // is larger than LargestAutosequenceFile. Bytes after the last record are ignored.
    int read(const std::string &path);

    std::string titleText() const;
    std::string title2Text() const;

    std::vector<TautosequenceFileStorage> records;
};
