/*
 * Tests the category line grammar, the category file's writing and reading (line order,
 * duplicates, lowercase letters, line pieces and the line-count limit), the name lookups, and the
 * validation that keeps only capital letters.
 */
#include "INSTR/Categories.h"
#include "INSTR/TextLineReader.h"

#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

TEST(CategoryLineGrammar, Cases)
{
    struct Case {
        std::string line;
        bool matches;
        char designator;
        std::string text;
    };
    // Blanks and tabs may surround the letter and come before the text. A CR/LF at the end is
    // stripped, but trailing spaces stay. Commas and high bytes in the text are kept. The
    // designator must be one ASCII letter of either case.
    const Case cases[] = {
        {"A, Visual", true, 'A', "Visual"},
        {"  B  ,   Electrical  ", true, 'B', "Electrical  "},
        {"\tC\t,\tx y", true, 'C', "x y"},
        {"d, lower", true, 'd', "lower"},
        {"E,", true, 'E', ""},
        {"E,   ", true, 'E', ""},
        {"F, text\r\n", true, 'F', "text"},
        {"G, a,b", true, 'G', "a,b"},
        {"H, \xE9t\xE9", true, 'H', "\xE9t\xE9"},
        {"", false, 0, ""},
        {"   ", false, 0, ""},
        {"1, digit", false, 0, ""},
        {"AB, two letters", false, 0, ""},
        {"A Visual", false, 0, ""},
        {"\xC4, high", false, 0, ""},
        {", none", false, 0, ""},
    };
    for (const Case &c : cases) {
        char designator = 0;
        std::string text;
        EXPECT_EQ(c.matches, splitCategoryLine(c.line.c_str(), designator, text)) << c.line;
        if (!c.matches)
            continue;
        EXPECT_EQ(c.designator, designator) << c.line;
        EXPECT_EQ(c.text, text) << c.line;
    }
}

class CategoryFile : public kvtest::TempDirTest {};

TEST_F(CategoryFile, WritesLettersInOrder)
{
    TcategoryMap store{{'B', "Visual"}, {'A', ""}};
    // Lines are written in letter order, each ending in CR/LF, and an empty text still writes "A,
    // ".
    ASSERT_EQ(0, writeCategoryFile(store, path("catdes.dat")));
    EXPECT_EQ("A, \r\nB, Visual\r\n", readFile("catdes.dat"));
    EXPECT_EQ(-1, saveCategories(store));
    // A path inside a missing directory fails with -1.
    EXPECT_EQ(-1, writeCategoryFile(store, path("no/dir/c.dat")));
}

TEST_F(CategoryFile, ReadKeepsFirstLineAndDropsLowerCase)
{
    // Line ends here mix CR/LF, LF and a lone CR. The repeated C, the lowercase c and the
    // non-matching line are all dropped. The old 'Q' entry is gone, so a successful read replaces
    // the whole store.
    writeFile("Data/catdes.dat", "  C , first\r\nC, second\nc, lower\r\n\r\nnot a line\rZ, last without end");
    TcategoryMap store{{'Q', "old"}};
    ASSERT_EQ(0, readCategoryFile(store, categoryFilePath()));
    const TcategoryMap expected{{'C', "first"}, {'Z', "last without end"}};
    EXPECT_EQ(expected, store);
}

TEST_F(CategoryFile, ReadAndWriteRoundTrip)
{
    const TcategoryMap store{{'A', "Visual"}, {'M', ""}, {'Z', "Imported   "}};
    ASSERT_EQ(0, saveCategories(store, path("c.dat")));
    TcategoryMap back;
    ASSERT_EQ(0, loadCategories(back, path("c.dat")));
    EXPECT_EQ(store, back);
}

TEST_F(CategoryFile, MissingFileKeepsStore)
{
    TcategoryMap store{{'Q', "old"}};
    EXPECT_EQ(-1, readCategoryFile(store, path("none.dat")));
    EXPECT_EQ(-1, loadCategories(store));
    // A directory fails like a missing file, and the store keeps its one entry.
    EXPECT_EQ(-1, readCategoryFile(store, dir()));
    EXPECT_EQ(1u, store.size());
}

TEST_F(CategoryFile, OverlongLineIsReadInPieces)
{
    // The first 4094 characters form one piece, so "B, tail" right after them is read as its own
    // line.
    writeFile("c.dat", "A, " + std::string(4091, 'x') + "B, tail\n");
    TcategoryMap store;
    ASSERT_EQ(0, readCategoryFile(store, path("c.dat")));
    EXPECT_EQ(std::string(4091, 'x'), store['A']);
    EXPECT_EQ("tail", store['B']);
}

// A file's lines bound its read, not its bytes: the longest file of 26 lines reads with any number
// of empty lines after it, while a 27th line that is not empty (or a 27th piece of a long line)
// makes it no category file, read as one that cannot be opened.
TEST_F(CategoryFile, EmptyLinesCountForNothingAndAFileOfMoreLinesThanLettersIsNotRead)
{
    // 26 lines, one per letter, each of ", " and PieceLength-4 copies of the letter, ending in
    // CR/LF.
    std::string longest;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        longest += std::string(1, letter) + ", " + std::string(TextLineReader::PieceLength - 4, letter) + "\r\n";
    struct Case {
        const char *name;
        std::string bytes;
        int result;
    };
    // In the last case, the final CR/LF is replaced by "xy" and a new line end. This lengthens Z's
    // line past one piece, so its second piece makes a 27th line.
    const Case cases[] = {
        {"26 longest lines", longest, 0},
        {"and empty lines", "\n\r\n" + longest + std::string(100, '\n') + std::string(100, '\r'), 0},
        {"and a line of a blank", longest + " \r\n", -1},
        {"and a line that does not match", "A, first\r\n" + longest, -1},
        {"a 27th piece of a long line", longest.substr(0, longest.size() - 2) + "xy\r\n", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("catdes.dat", c.bytes);
        TcategoryMap store{{'Q', "kept"}};
        ASSERT_EQ(c.result, readCategoryFile(store, path("catdes.dat")));
        // A failed read leaves the store exactly as it was.
        if (c.result != 0) {
            EXPECT_EQ((TcategoryMap{{'Q', "kept"}}), store);
            continue;
        }
        ASSERT_EQ(26u, store.size());
        EXPECT_EQ(std::string(TextLineReader::PieceLength - 4, 'A'), store['A']);
        EXPECT_EQ(std::string(TextLineReader::PieceLength - 4, 'Z'), store['Z']);
    }
}

TEST(CategoryLookup, Rules)
{
    TcategoryMap store{{'A', "Visual"}};
    // Designator 0 gives "<empty>". A blank or lowercase designator gives "" and adds nothing to
    // the store.
    EXPECT_EQ("<empty>", getCategoryName(store, 0));
    EXPECT_EQ("", getCategoryName(store, ' '));
    EXPECT_EQ("", getCategoryName(store, 'a'));
    EXPECT_EQ(1u, store.size());
    EXPECT_EQ("Visual", getCategoryName(store, 'A'));
    EXPECT_EQ("", getCategoryName(store, 'Q'));
    // Looking up the missing 'Q' inserted an empty entry for it.
    EXPECT_EQ(2u, store.count('Q') + store.count('A'));
    TInstr entry;
    EXPECT_EQ("<empty>", getInstrCategoryName(store, entry));
    entry.set('A', 'P', "");
    EXPECT_EQ("Visual", getInstrCategoryName(store, entry));
}

TEST(CategoryValidation, RemovesAllButCapitals)
{
    // Only the key A survives: lowercase, blank and high-byte keys are all removed.
    TcategoryMap store{{'a', "x"}, {'A', "y"}, {' ', "z"}, {'\xC4', "w"}};
    validateCategories(store);
    EXPECT_EQ((TcategoryMap{{'A', "y"}}), store);
}

} // namespace
