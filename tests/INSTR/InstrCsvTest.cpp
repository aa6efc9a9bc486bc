/*
 * Tests the CSV form of the instruction table. splitInstructionCsvLine parses one line into
 * category, op code and text, and importedInstruction cleans what was parsed.
 * exportInstructionsCsv writes each used entry as a line, and importInstructionsCsv reads a file
 * line by line into the table's empty slots. Files go through TempDirTest's path, writeFile and
 * readFile. Imports are checked by their return codes (0, -1, -3) and by
 * TinstListOverflowException when no empty slot is left, with the entries placed before the
 * failure still in the table.
 */
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"

#include "INSTR/TextLineReader.h"

#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(CsvLineGrammar, Cases)
{
    // One line and what splitting it should give; category, opCode and text are checked only when
    // matches is true.
    struct Case {
        std::string line;
        bool matches;
        char category;
        char opCode;
        std::string text;
    };
    // A line matches only as one byte, a comma, one byte, a comma and any rest. Spaces beside a
    // field, a missing second comma or a longer first field (as in the header row) reject it. A
    // trailing CR LF or LF is dropped from the text, commas after the second stay in it, and bytes
    // above 0x7F pass as they are.
    const Case cases[] = {
        {"A,P,Check label", true, 'A', 'P', "Check label"},
        {" ,B,10\t20", true, ' ', 'B', "10\t20"},
        {"a,P,x", true, 'a', 'P', "x"},
        {"A,P,", true, 'A', 'P', ""},
        {"A,P,a,b, c ", true, 'A', 'P', "a,b, c "},
        {"A,P,text\r\n", true, 'A', 'P', "text"},
        {"A,P,text\n", true, 'A', 'P', "text"},
        {"\xE9,\xFF,\xC4", true, '\xE9', '\xFF', "\xC4"},
        {"A, P,x", false, 0, 0, ""},
        {"A ,P,x", false, 0, 0, ""},
        {"A,P", false, 0, 0, ""},
        {"A,P\n", false, 0, 0, ""},
        {"AB,P,x", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"Cat,Op,Text", false, 0, 0, ""},
    };
    for (const Case &c : cases) {
        char category = 0;
        char opCode = 0;
        std::string text;
        // The outputs start at zero so a field the split left unset would show, and streaming
        // c.line names the failing case.
        EXPECT_EQ(c.matches, splitInstructionCsvLine(c.line.c_str(), category, opCode, text)) << c.line;
        if (!c.matches)
            continue;
        EXPECT_EQ(c.category, category) << c.line;
        EXPECT_EQ(c.opCode, opCode) << c.line;
        EXPECT_EQ(c.text, text) << c.line;
    }
}

TEST(CsvImportedEntry, CleaningRules)
{
    // A lower-case category is replaced by a blank.
    const TInstr lower = importedInstruction('a', 'P', "x");
    EXPECT_EQ(' ', lower.category);
    // The literal is split so that \x07 and \x7F do not take the following b and c as hex digits;
    // 0x07, 0xE9 and 0x7F each become a space while the tab is kept, giving "a b \t c".
    const TInstr bytes = importedInstruction('Q', 'M', "a\x07" "b\xE9\t\x7F" "c");
    EXPECT_EQ('Q', bytes.category);
    EXPECT_STREQ("a b \t c", bytes.text);
    // Text is cut to its first characters: 60 y in, 41 out.
    const TInstr longText = importedInstruction('B', 'K', std::string(60, 'y'));
    EXPECT_EQ(std::string(41, 'y'), std::string(longText.text));
}

class CsvFile : public kvtest::TempDirTest {};

TEST_F(CsvFile, ExportWritesOneLinePerUsedEntry)
{
    // Entries not set stay empty and write no line; entry 800 has empty text but a category and an
    // op code, so it is still written, as Z,K,.
    std::vector<TInstr> table(MasterTableSize);
    table[3].set(' ', 'B', "10\t20");
    table[9].set('C', 'P', std::string(45, 'z').c_str());
    table[800].set('Z', 'K', "");
    ASSERT_EQ(0, exportInstructionsCsv(table, path("instList.csv")));
    // Lines come in table order and end in CR LF, and the 45-character text is cut to 41.
    EXPECT_EQ(" ,B,10\t20\r\nC,P," + std::string(41, 'z') + "\r\nZ,K,\r\n", readFile("instList.csv"));
    // A path whose directory does not exist makes the export return -1.
    EXPECT_EQ(-1, exportInstructionsCsv(table, path("no/dir/x.csv")));
    EXPECT_NE(std::string::npos, instructionCsvPath().find("instList.csv"));
}

TEST_F(CsvFile, ExportThenImportGivesTheEntriesPacked)
{
    std::vector<TInstr> table(MasterTableSize);
    table[3].set(' ', 'B', "10\t20");
    table[9].set('C', 'P', "ok");
    ASSERT_EQ(0, exportInstructionsCsv(table, path("instList.csv")));
    std::vector<TInstr> into(MasterTableSize);
    // Import does not keep table positions: the two lines fill the lowest empty slots, 0 and 1.
    ASSERT_EQ(0, importInstructionsCsv(into, path("instList.csv")));
    EXPECT_EQ(' ', into[0].category);
    EXPECT_STREQ("10\t20", into[0].text);
    EXPECT_STREQ("ok", into[1].text);
    EXPECT_TRUE(into[2].isEmpty());
}

TEST_F(CsvFile, ImportAcceptsEveryLineEndAndSkipsBadLines)
{
    // The header and ", x" fail the line grammar and are skipped; LF, CR LF, a lone CR and the end
    // of the file each end a line.
    writeFile("in.csv", "Cat,Op,Text\nA,P,lf\r\nB,P,crlf\rC,P,cr\n, x\nD,P,no end");
    std::vector<TInstr> table(10);
    // Slot 0 is in use, so imports start at slot 1 and the used entry is never overwritten.
    table[0].set('Z', 'Z', "used");
    ASSERT_EQ(0, importInstructionsCsv(table, path("in.csv")));
    EXPECT_STREQ("used", table[0].text);
    EXPECT_STREQ("lf", table[1].text);
    EXPECT_STREQ("crlf", table[2].text);
    EXPECT_STREQ("cr", table[3].text);
    EXPECT_STREQ("no end", table[4].text);
    EXPECT_TRUE(table[5].isEmpty());
}

TEST_F(CsvFile, OverlongLineIsReadInPieces)
{
    // 4094 characters a read: the first piece is a line of its own, the rest another.
    const std::string longLine = "A,P," + std::string(4090, 'x') + "B,Q,tail\n";
    // The prefix "A,P," is 4 characters and is followed by 4090 x, which makes the first piece
    // exactly 4094, so B,Q,tail starts the next piece and parses on its own.
    writeFile("in.csv", longLine);
    std::vector<TInstr> table(5);
    ASSERT_EQ(0, importInstructionsCsv(table, path("in.csv")));
    EXPECT_EQ(std::string(41, 'x'), std::string(table[0].text));
    EXPECT_EQ('B', table[1].category);
    EXPECT_STREQ("tail", table[1].text);
}

TEST_F(CsvFile, OverflowKeepsLinesImportedBefore)
{
    writeFile("in.csv", "A,P,1\nA,P,2\nA,P,3\nA,P,4\nA,P,5\n");
    std::vector<TInstr> table(4);
    table[0].set('Z', 'Z', "used");
    table[2].set('Z', 'Z', "used");
    EXPECT_THROW(importInstructionsCsv(table, path("in.csv")), TinstListOverflowException);
    EXPECT_STREQ("1", table[1].text);
    EXPECT_STREQ("2", table[3].text);
}

// A file the user picks has no largest size: lines that do not match are skipped however many come
// before the good ones, and the read ends where the table is full, the rest of the file unread.
TEST_F(CsvFile, AFileOfAnySizeIsReadUntilTheTableIsFull)
{
    std::string bytes;
    // Each filler line has no comma after its first byte, so none matches, and together they push
    // the good line far into the file.
    for (int i = 0; i < 1100; ++i)
        bytes += "# not an instruction " + std::string(4070, '-') + "\r\n";
    bytes += "B,P,late\r\n";
    writeFile("in.csv", bytes);
    // The file must be longer than MasterTableSize lines of PieceLength plus a two-byte line end,
    // so a read bounded by that many lines or bytes would stop before late.
    ASSERT_GT(bytes.size(), MasterTableSize * (TextLineReader::PieceLength + 2)) << "more than a line for each entry";
    std::vector<TInstr> table(MasterTableSize);
    ASSERT_EQ(0, importInstructionsCsv(table, path("in.csv")));
    EXPECT_EQ('B', table[0].category);
    EXPECT_STREQ("late", table[0].text);
    EXPECT_TRUE(table[1].isEmpty());

    // Full after two lines: the third finds no room, and the terabyte of zeros after it is never read.
    kvtest::putSparseFile(path("full.csv"), std::uint64_t(1) << 40);
    // Opening with in and out and without trunc writes the three lines over the start of the
    // sparse file and keeps its size.
    std::fstream(path("full.csv"), std::ios::in | std::ios::out | std::ios::binary) << "A,P,1\nA,P,2\nA,P,3\n";
    std::vector<TInstr> small(2);
    // Two slots fill with 1 and 2, and the third line throws before any zero is read.
    EXPECT_THROW(importInstructionsCsv(small, path("full.csv")), TinstListOverflowException);
    EXPECT_STREQ("2", small[1].text);
}

// Zeros without a line end, as a sparse file holds, are no text: the read stops in them at once with
// the unexpected error, the lines before them imported.
TEST_F(CsvFile, ARunOfZerosEndsTheReadAsAnError)
{
    kvtest::putSparseFile(path("zeros.csv"), std::uint64_t(1) << 40);
    std::fstream(path("zeros.csv"), std::ios::in | std::ios::out | std::ios::binary) << "A,P,first\r\n";
    std::vector<TInstr> table(MasterTableSize);
    // The read returns -3 in the zeros, after first was already placed in slot 0.
    EXPECT_EQ(-3, importInstructionsCsv(table, path("zeros.csv")));
    EXPECT_STREQ("first", table[0].text);
    EXPECT_TRUE(table[1].isEmpty());
}

TEST_F(CsvFile, MissingOrUnreadableFile)
{
    std::vector<TInstr> table(2);
    // -1 comes both for a path that does not exist and for a directory, and neither touches the
    // table.
    EXPECT_EQ(-1, importInstructionsCsv(table, path("none.csv")));
    EXPECT_EQ(-1, importInstructionsCsv(table, dir()));
    EXPECT_TRUE(table[0].isEmpty());
}

} // namespace
