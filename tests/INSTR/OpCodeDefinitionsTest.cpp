/*
 * Checks how an instruction definition file is read, and the order of op codes built from their
 * sort numbers. The fixture writes each text as Data/x.in in a temporary directory and loads it
 * into one definition and one sort-number map. The map is not cleared between loads, so tests that
 * need a fresh map clear it themselves. The definition tests cover the second line's flag and
 * number, line ends, size limits and end-of-file errors. The order tests compare opCodeOrder with
 * a std::priority_queue that uses comparePair.
 */
#include "INSTR/OpCodeDefinitions.h"

#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>
#include <ios>
#include <queue>
#include <random>

namespace {

class DefinitionFile : public kvtest::TempDirTest {
protected:
    char load(const std::string &contents)
    {
        writeFile("Data/x.in", contents);
        definition = TinstStruct{};
        return loadInstructionDefinition(path("Data/x.in"), definition, sortNumbers);
    }
    TinstStruct definition;
    TsortNumberMap sortNumbers;
};

TEST_F(DefinitionFile, SecondLineCases)
{
    struct Case {
        std::string line2;
        int sortNumber;
        bool flag;
    };
    // In each case 1024 appears where no number follows the flag after a blank, as with "Y3" or "Y
    // x". A number too large for int comes out as 2147483647, and text after the number is
    // ignored.
    const Case cases[] = {
        {"Y 3", 3, true},
        {"N", 1024, false},
        {"Y3", 1024, true},
        {"", 1024, false},
        {"N  12", 12, false},
        {"Y -5", -5, true},
        {"Y x", 1024, true},
        {"N 99999999999999", 2147483647, false},
        {"Y 7 trailing", 7, true},
    };
    for (const Case &c : cases) {
        // The first sort number of an op code is kept, so without this every case after the first
        // would see the first case's number for 'P'.
        sortNumbers.clear();
        ASSERT_EQ('P', load("P - Pass/Fail\n" + c.line2 + "\nfields\n")) << c.line2;
        EXPECT_EQ("P - Pass/Fail", definition.name);
        EXPECT_EQ('P', definition.opCode);
        EXPECT_EQ(c.flag, definition.flag) << c.line2;
        EXPECT_EQ(c.sortNumber, sortNumbers.at('P')) << c.line2;
    }
}

TEST_F(DefinitionFile, EveryLineEndReadsAlike)
{
    // A line feed, a carriage return plus line feed, and a lone carriage return each end a line;
    // the trace prints the ending's length.
    for (const std::string &end : {std::string("\n"), std::string("\r\n"), std::string("\r")}) {
        sortNumbers.clear();
        ASSERT_EQ('M', load("M - Measure" + end + "Y 4" + end)) << end.size();
        EXPECT_EQ("M - Measure", definition.name);
        EXPECT_EQ(4, sortNumbers.at('M'));
    }
}

TEST_F(DefinitionFile, UnreadableFilesGiveZero)
{
    EXPECT_EQ(0, loadInstructionDefinition(path("none.in"), definition, sortNumbers));
    EXPECT_EQ(0, load("P\nY 1\n"));                         // line 1 too short
    EXPECT_EQ(0, load(std::string(1024, 'P') + "\nY 1\n")); // line 1 over 1023 characters
    // The two refused files add nothing to the map.
    EXPECT_TRUE(sortNumbers.empty());
    // 1023 characters is the longest first line accepted, and the whole line is kept as the name.
    EXPECT_EQ('P', load(std::string(1023, 'P') + "\nY 1\n"));
    EXPECT_EQ(1023u, definition.name.size());
}

TEST_F(DefinitionFile, EndOfFileInsideFirstTwoLinesRaises)
{
    EXPECT_THROW(load("P - Pass/Fail\n"), std::ios_base::failure);
    // The second line needs its own line end: "Y 2" at the end of the file throws too.
    EXPECT_THROW(load("P - Pass/Fail\nY 2"), std::ios_base::failure);
    EXPECT_THROW(load("P - Pass/Fail"), std::ios_base::failure);
    EXPECT_THROW(load(""), std::ios_base::failure);
    EXPECT_EQ('P', load("P - Pass/Fail\nY 2\n"));
}

TEST_F(DefinitionFile, FirstSortNumberOfAnOpCodeWins)
{
    // The map is not cleared between these loads, so 'P' keeps 2 while the definition takes the
    // later name.
    load("P - Pass/Fail\nY 2\n");
    load("P - Other\nY 9\n");
    EXPECT_EQ(2, sortNumbers.at('P'));
    EXPECT_EQ("P - Other", definition.name);
}

TEST_F(DefinitionFile, ListsDataFilesSorted)
{
    // Empty files are enough, since only names are listed. ".in" matches in either case, c.txt is
    // left out, and A.IN comes before b.in.
    writeFile("Data/b.in", "");
    writeFile("Data/A.IN", "");
    writeFile("Data/c.txt", "");
    const std::vector<std::string> files = listInstructionDefinitionFiles();
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(path("Data/A.IN"), files[0]);
    EXPECT_EQ(path("Data/b.in"), files[1]);
}

TEST(OpCodeOrder, TiesComeOutInHeapOrder)
{
    // Lowest number first: P with 1 leads, and the tie at 2 comes out D before C, not in letter
    // order.
    EXPECT_EQ((std::vector<char>{'P', 'D', 'C'}), opCodeOrder({{'C', 2}, {'D', 2}, {'P', 1}}));
    // Worked through the heap by hand: four equal numbers come out A, C, B, D.
    EXPECT_EQ((std::vector<char>{'A', 'C', 'B', 'D'}), opCodeOrder({{'A', 5}, {'B', 5}, {'C', 5}, {'D', 5}}));
    // Without ties the order follows the numbers alone: K 1, E 2, M 3.
    EXPECT_EQ((std::vector<char>{'K', 'E', 'M'}), opCodeOrder({{'E', 2}, {'K', 1}, {'M', 3}}));
    // An empty map gives an empty order.
    EXPECT_TRUE(opCodeOrder({}).empty());
}

TEST(OpCodeOrder, PushOrderDecidesAmongEqualNumbers)
{
    // Two files with the same lowest number: the one found first is on top.
    EXPECT_EQ('R', opCodeOrderOfPairs({{'R', 1}, {'B', 1}, {'K', 4}}).front());
    // Swapping the first two pairs swaps which one leads.
    EXPECT_EQ('B', opCodeOrderOfPairs({{'B', 1}, {'R', 1}, {'K', 4}}).front());
}

TEST(OpCodeOrder, LargerTieSetsFollowTheBinaryHeap)
{
    // The standard library's heap is the same binary heap; check many mixed sets against it.
    std::mt19937 random(480);
    for (int round = 0; round < 200; ++round) {
        TsortNumberMap numbers;
        // The fixed seed makes all 200 rounds the same on every run. Op codes come from 90
        // characters starting at '!' and numbers from 0 to 3, so most sets hold ties; emplace
        // drops a repeated op code.
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i)
            numbers.emplace(static_cast<char>('!' + random() % 90), static_cast<int>(random() % 4));
        // The expected order comes from pushing the pairs in the map's iteration order and popping
        // the top until the queue is empty.
        std::priority_queue<std::pair<char, int>, std::vector<std::pair<char, int>>, comparePair> queue;
        for (const auto &pair : numbers)
            queue.push(pair);
        std::vector<char> expected;
        for (; !queue.empty(); queue.pop())
            expected.push_back(queue.top().first);
        EXPECT_EQ(expected, opCodeOrder(numbers)) << round;
    }
}

} // namespace
