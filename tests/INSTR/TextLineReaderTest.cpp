// The text files' lines: a reader over a data file (in blocks) splits every file at the same places
// as one over a C stream (a character at a time), and stops in a run without a line end that no text
// holds.

#include "INSTR/TextLineReader.h"
#include "Platform/DataFileReader.h"

#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

class TextLineReaderTest : public kvtest::TempDirTest {
protected:
    std::vector<std::string> overStream(std::size_t pieceLength)
    {
        std::FILE *file = std::fopen(path("t.txt").c_str(), "rb");
        std::vector<std::string> lines;
        std::string line;
        // A new reader for every line, as the data import takes its lines: the stream is left right
        // after each piece.
        while (TextLineReader(file, pieceLength).next(line))
            lines.push_back(line);
        std::fclose(file);
        return lines;
    }
    std::vector<std::string> overBlocks(std::size_t pieceLength)
    {
        kv::DataFileReader file(path("t.txt"), kv::DataFileReader::NoSizeLimit);
        TextLineReader reader(file, pieceLength);
        std::vector<std::string> lines;
        std::string line;
        while (reader.next(line))
            lines.push_back(line);
        EXPECT_FALSE(reader.failed());
        EXPECT_FALSE(reader.stoppedInLongLine());
        return lines;
    }
};

TEST_F(TextLineReaderTest, BlocksSplitAsTheStreamDoes)
{
    // 65,536 bytes make a block: line ends and pieces that straddle one.
    const std::string block(65535, 'b');
    const std::string cases[] = {
        "",
        "one",
        "a\r\nb\nc\rd\r\re\n\nf",
        "ends with CR\r",
        "ends with CR LF\r\n",
        std::string(4093, 'x') + "\r\n" + std::string(4094, 'y') + "\r\n" + std::string(4095, 'z') + "\nlast",
        std::string(10000, 'w') + "\n" + std::string(9000, '\0') + "\r\nafter zeros",
        block + "\r\nafter a CR at the block's end",
        std::string(65534, 'c') + "\r\nCR LF across blocks",
        block + "\nLF at the block's start",
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        writeFile("t.txt", text);
        for (const std::size_t pieceLength : {TextLineReader::PieceLength, std::size_t(4095), std::size_t(3)}) {
            SCOPED_TRACE(pieceLength);
            const std::vector<std::string> expected = overStream(pieceLength);
            EXPECT_EQ(expected, overBlocks(pieceLength));
        }
    }
    writeFile("t.txt", "a\r\nb\r\r\nc\n");
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), overBlocks(TextLineReader::PieceLength));
}

// Each piece says whether it ended its line, over blocks as over a stream.
TEST_F(TextLineReaderTest, APieceSaysWhetherItEndedItsLine)
{
    writeFile("t.txt", "abcdef\nxy");
    const std::vector<std::pair<std::string, bool>> expected {{"abcd", false}, {"ef", true}, {"xy", false}};
    std::vector<std::pair<std::string, bool>> overStream;
    std::FILE *stream = std::fopen(path("t.txt").c_str(), "rb");
    TextLineReader streamReader(stream, 4);
    std::string line;
    while (streamReader.next(line))
        overStream.emplace_back(line, streamReader.endedLine());
    std::fclose(stream);
    EXPECT_EQ(expected, overStream);

    kv::DataFileReader file(path("t.txt"), kv::DataFileReader::NoSizeLimit);
    TextLineReader blockReader(file, 4);
    std::vector<std::pair<std::string, bool>> overBlocks;
    while (blockReader.next(line))
        overBlocks.emplace_back(line, blockReader.endedLine());
    EXPECT_EQ(expected, overBlocks);
}

// Zeros without end, as a sparse file holds: the reader takes LongestLine characters, then stops as
// at the end and says so, with the lines before the run read.
TEST_F(TextLineReaderTest, ARunWithoutALineEndLongerThanAnyLineEndsTheRead)
{
    writeFile("t.txt", "first\r\nsecond\r\n");
    kvtest::putSparseFile(path("zeros"), std::uint64_t(1) << 40);
    {
        std::FILE *file = std::fopen(path("zeros").c_str(), "r+b");
        std::fputs("first\r\nsecond\r\n", file);
        std::fclose(file);
    }
    kv::DataFileReader file(path("zeros"), kv::DataFileReader::NoSizeLimit);
    TextLineReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    std::size_t pieces = 0;
    while (reader.next(line)) {
        if (lines.size() < 2)
            lines.push_back(line);
        ++pieces;
    }
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), lines);
    EXPECT_TRUE(reader.stoppedInLongLine());
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(2 + TextLineReader::LongestLine / TextLineReader::PieceLength, pieces);
    EXPECT_FALSE(reader.next(line)) << "and stays stopped";
}

} // namespace
