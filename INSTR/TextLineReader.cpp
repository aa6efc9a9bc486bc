#include "INSTR/TextLineReader.h"

#include <string_view>

bool TextLineReader::next(std::string &line)
{
    line.clear();
    std::size_t taken = 0;
    while (taken < pieceLength_) {
        int c = std::getc(file_);
        if (c == EOF)
            return taken > 0;
        ++taken;
        if (c == '\r') {
            const int following = std::getc(file_);
            if (following != '\n' && following != EOF)
                std::ungetc(following, file_);
            return true;
        }
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
    return true;
}

std::string_view withoutLineEnd(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
