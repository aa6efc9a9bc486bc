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

    explicit TextLineReader(std::FILE *file) : file_(file) {}

    // The next line or piece, without its line end; false at the end of the file when nothing was
    // left. CR LF, LF and a lone CR each end a line, so files from any system read alike.
    bool next(std::string &line);
    bool failed() const { return std::ferror(file_) != 0; }

private:
    std::FILE *file_;
};

// A line without a trailing LF, CR LF or CR.
std::string_view withoutLineEnd(std::string_view line);
