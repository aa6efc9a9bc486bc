#pragma once
// Line-by-line reading of the text files the system exchanges: at most 4094 characters a read, a
// longer line coming back in several pieces, each treated as a line, so that every plug-in splits a
// long line at the same places.

#include <cstdio>
#include <string>
#include <string_view>

class TextLineReader {
public:
    static constexpr std::size_t PieceLength = 4094; // characters a read takes, its line end included

    // pieceLength: the characters one read takes, its line end counted as one; the data import reads
    // its export files in pieces of 4095, as the program that writes them reads them back.
    explicit TextLineReader(std::FILE *file, std::size_t pieceLength = PieceLength)
        : file_(file), pieceLength_(pieceLength)
    {
    }

    // The next line or piece, without its line end; false at the end of the file when nothing was
    // left. CR LF, LF and a lone CR each end a line, so files from any system read alike.
    bool next(std::string &line);
    bool failed() const { return std::ferror(file_) != 0; }

private:
    std::FILE *file_;
    std::size_t pieceLength_;
};

// A line without a trailing LF, CR LF or CR.
std::string_view withoutLineEnd(std::string_view line);
