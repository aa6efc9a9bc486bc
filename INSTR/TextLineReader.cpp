/*
 * Reads text a line or piece at a time, either a character at a time from a C stream or from 64
 * KiB blocks of a data file, with CR LF, LF and a lone CR each ending a line. The block path
 * carries state between calls: the position in the buffer, a CR that ended the last piece, and the
 * length of the current run without a line end.
 */
#include "INSTR/TextLineReader.h"

#include "Platform/DataFileReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t BlockSize = 65536;

// The first CR or LF among length characters, or null.
const char *lineEnd(const char *first, std::size_t length)
{
    const auto *lf = static_cast<const char *>(std::memchr(first, '\n', length));
    // CR is searched only before the first LF, so the earliest end wins: in "ab\r\n" the LF is at
    // 3 and the CR at 2 is returned.
    const auto *cr = static_cast<const char *>(std::memchr(first, '\r', lf ? std::size_t(lf - first) : length));
    return cr ? cr : lf;
}

} // namespace

TextLineReader::TextLineReader(kv::DataFileReader &file, std::size_t pieceLength)
    : source_(&file), pieceLength_(pieceLength), buffer_(BlockSize)
{
}

bool TextLineReader::next(std::string &line)
{
    return source_ ? nextFromBlocks(line) : nextFromStream(line);
}

bool TextLineReader::failed() const
{
    return source_ ? !source_->ok() : std::ferror(file_) != 0;
}

bool TextLineReader::nextFromStream(std::string &line)
{
    line.clear();
    endedLine_ = false;
    std::size_t taken = 0;
    while (taken < pieceLength_) {
        int c = std::getc(file_);
        if (c == EOF)
            return taken > 0;
        // The line end counts toward the piece, so with 4094 a piece is 4093 characters and their
        // end, or 4094 characters and no end.
        ++taken;
        if (c == '\r') {
            // A CR takes one LF right after it; any other character is pushed back, so the stream
            // stays just after the piece.
            const int following = std::getc(file_);
            if (following != '\n' && following != EOF)
                std::ungetc(following, file_);
            endedLine_ = true;
            return true;
        }
        if (c == '\n') {
            endedLine_ = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return true;
}

bool TextLineReader::fill()
{
    at_ = 0;
    held_ = source_->read(buffer_.data(), buffer_.size());
    return held_ > 0;
}

bool TextLineReader::nextFromBlocks(std::string &line)
{
    line.clear();
    endedLine_ = false;
    // Once stopped, every later call returns false as at the end of the file.
    if (stoppedInLongLine_)
        return false;
    if (afterCr_) {
        afterCr_ = false;
        // The LF may be the first byte of the next block, so the buffer is refilled before
        // looking.
        if ((at_ < held_ || fill()) && buffer_[at_] == '\n')
            ++at_;
    }
    std::size_t taken = 0;
    for (;;) {
        if (at_ == held_ && !fill())
            return taken > 0;
        const char *first = buffer_.data() + at_;
        // The search is bounded by the piece too, so a line end past the piece's last character is
        // left for the next call.
        const std::size_t room = std::min(held_ - at_, pieceLength_ - taken);
        if (const char *end = lineEnd(first, room)) {
            line.append(first, end);
            at_ += std::size_t(end - first) + 1;
            afterCr_ = *end == '\r';
            run_ = 0;
            endedLine_ = true;
            return true;
        }
        line.append(first, room);
        at_ += room;
        taken += room;
        run_ += room;
        // run_ spans pieces and blocks and is reset only by a line end; the piece that crosses the
        // limit is discarded.
        if (run_ > LongestLine) {
            stoppedInLongLine_ = true;
            line.clear();
            return false;
        }
        if (taken == pieceLength_)
            return true;
    }
}

std::string_view withoutLineEnd(std::string_view line)
{
    // One LF, then one CR, are removed: "x\r\n" and "x\r" both give "x".
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
