#pragma once
// Line-by-line reading of the text files the system exchanges: at most 4094 characters a read, a
// longer line coming back in several pieces, each treated as a line, so that every plug-in splits a
// long line at the same places.
//
// Over a C stream the reader takes a character at a time and leaves the stream right after the
// piece it returned, so that several readers can take turns on one stream. Over a data file it owns
// (kv::DataFileReader) it reads in blocks, and what bounds the read is the text itself: a run of more
// than LongestLine characters without a line end is no text any program writes, but what a file that
// is not text holds (a preallocated or sparse file reads as zeros without end). The reader stops
// there as at the end of the file and says so, instead of reading such a file to its end.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
class DataFileReader;
}

class TextLineReader {
public:
    static constexpr std::size_t PieceLength = 4094; // characters a read takes, its line end included
    static constexpr std::uint64_t LongestLine = std::uint64_t{64} << 20;

    // pieceLength: the characters one read takes, its line end counted as one; the data import reads
    // its export files in pieces of 4095, as the program that writes them reads them back.
    explicit TextLineReader(std::FILE *file, std::size_t pieceLength = PieceLength)
        : file_(file), pieceLength_(pieceLength)
    {
    }
    explicit TextLineReader(kv::DataFileReader &file, std::size_t pieceLength = PieceLength);

    // The next line or piece, without its line end; false at the end of the file when nothing was
    // left. CR LF, LF and a lone CR each end a line, so files from any system read alike.
    bool next(std::string &line);
    // Whether the piece next() returned last ended its line: false when the line goes on in the
    // next piece, or the file ended inside it.
    bool endedLine() const { return endedLine_; }
    // Whether a read of the file failed.
    bool failed() const;
    // Whether the reader stopped in a run of more than LongestLine characters without a line end,
    // leaving the rest of the file unread (only over a data file).
    bool stoppedInLongLine() const { return stoppedInLongLine_; }

private:
    bool nextFromStream(std::string &line);
    bool nextFromBlocks(std::string &line);
    // The next block of the data file; false at its end or after a failed read.
    bool fill();

    std::FILE *file_ = nullptr;
    kv::DataFileReader *source_ = nullptr;
    std::size_t pieceLength_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;   // the next character in buffer_
    std::size_t held_ = 0; // characters in buffer_
    bool afterCr_ = false; // the last piece ended at a CR: an LF right after it is part of that end
    std::uint64_t run_ = 0; // characters since the last line end
    bool stoppedInLongLine_ = false;
    bool endedLine_ = false;
};

// A line without a trailing LF, CR LF or CR.
std::string_view withoutLineEnd(std::string_view line);
