/*
 * Checks Tfilter, which picks entries of an instruction table by category letter and op code and
 * writes their indexes, sorted by a sort code, into a result vector. The fixture's nine-entry
 * table mixes the categories A, B, blank and lowercase a with the op codes A, C and P, and has one
 * empty entry; the fixture installs op-code names for each test's lifetime. run sets the sort code
 * and applies the filter to a result seeded with 99. apply also records the table and category map
 * it was given, which sortKey reads later.
 */
#include "INSTR/InstructionNames.h"
#include "INSTR/Tfilter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class TfilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        names['A'] = TinstStruct{"A - Autosequence", 'A', false};
        names['C'] = TinstStruct{"C - Control", 'C', false};
        names['P'] = TinstStruct{"P - Pass/Fail", 'P', false};
        setInstructionNames(&names);
        // With nothing selected the list is 0, 1, 4, 6, 7, 8: entry 2 is empty, entry 3 has op
        // code A, and entry 5's designator is lowercase.
        table.resize(9);
        table[0].set('B', 'P', "");
        table[1].set(' ', 'C', "");
        // table[2] stays empty
        table[3].set('A', 'A', "");
        table[4].set('A', 'P', "");
        table[5].set('a', 'P', ""); // a designator no list shows
        table[6].set('B', 'C', "");
        table[7].set('A', 'C', "");
        table[8].set('A', 'C', "");
    }

    void TearDown() override { withdrawInstructionNames(&names); }

    std::vector<int> run(std::uint8_t code)
    {
        filter.setSortColumn(code);
        // The seed shows that apply replaces the result rather than appending to it.
        std::vector<int> result = {99};
        filter.apply(table, result, categories);
        return result;
    }

    TinstMap names;
    std::vector<TInstr> table;
    TcategoryMap categories{{'A', "Alpha"}, {'B', "Beta"}};
    Tfilter filter;
};

TEST_F(TfilterTest, SortCodes)
{
    struct Case {
        std::uint8_t code;
        std::vector<int> expected;
    };
    // Codes 0 and 1 both give entry order, 2 reverses it, and codes 7 and above give nothing.
    // Under code 3, entry 1's blank category, which has no text in the map, comes before Alpha and
    // Beta.
    const Case cases[] = {
        {0, {0, 1, 4, 6, 7, 8}},
        {1, {0, 1, 4, 6, 7, 8}},
        {2, {8, 7, 6, 4, 1, 0}},
        {3, {1, 7, 8, 4, 6, 0}}, // category text, then op-code name, then position
        {4, {0, 6, 4, 8, 7, 1}}, // exactly code 3 reversed, equal entries included
        {5, {1, 7, 8, 6, 4, 0}}, // op code, then category text, then position
        {6, {0, 4, 6, 8, 7, 1}},
        {7, {}},
        {255, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, run(c.code)) << int(c.code);
    // apply keeps pointers to the table and map it was last given.
    EXPECT_EQ(&table, filter.table);
    EXPECT_EQ(&categories, filter.categoryMap);
}

TEST_F(TfilterTest, Selections)
{
    filter.categories = {'A'};
    EXPECT_EQ((std::vector<int>{4, 7, 8}), run(0));
    filter.opCodes = {'C'};
    // Both selections must match: category A and op code C leave only 7 and 8.
    EXPECT_EQ((std::vector<int>{7, 8}), run(0));
    filter.categories.clear();
    // With no category list, entry 1's blank designator is shown again.
    EXPECT_EQ((std::vector<int>{1, 6, 7, 8}), run(0));
    filter.opCodes.clear();
    for (char c = 'A'; c <= 'Z'; ++c)
        filter.categories.push_back(c);
    EXPECT_EQ((std::vector<int>{0, 4, 6, 7, 8}), run(0)); // the blank designator is hidden
}

TEST_F(TfilterTest, OpCodeAOnlyWhenIncluded)
{
    // Selecting op code A is not enough; entry 3 appears only once includeOpCodeA is set.
    filter.opCodes = {'A'};
    EXPECT_TRUE(run(0).empty());
    filter.includeOpCodeA = true;
    EXPECT_EQ((std::vector<int>{3}), run(0));
}

TEST_F(TfilterTest, CategorySortAddsLettersToTheMap)
{
    table[0].set('Q', 'P', "");
    // Sorting by category adds the unmapped letter Q to the map.
    run(3);
    EXPECT_EQ(1u, categories.count('Q'));
}

TEST_F(TfilterTest, OpCodeOrderIsConsistentWhateverTheNames)
{
    // Names that do not begin with their op code made the old rule inconsistent.
    names['C'].name = "Zeta";
    names['P'].name = "Alpha";
    // With C named "Zeta" and P named "Alpha", code 5 gives the same order as in SortCodes, C
    // before P, so this order does not follow the names.
    EXPECT_EQ((std::vector<int>{1, 7, 8, 6, 4, 0}), run(5));
    EXPECT_EQ((std::vector<int>{0, 4, 6, 8, 7, 1}), run(6));
}

TEST_F(TfilterTest, UndefinedOpCodeFailsNameSortsWithEmptyResult)
{
    // Entry 4's op code Q has no name, so each of the codes 3 to 6 throws InstructionNameError and
    // leaves the result empty.
    table[4].set('A', 'Q', "");
    for (std::uint8_t code : {3, 4, 5, 6}) {
        filter.setSortColumn(code);
        std::vector<int> result = {1};
        EXPECT_THROW(filter.apply(table, result, categories), InstructionNameError);
        EXPECT_TRUE(result.empty());
    }
    EXPECT_EQ(6u, run(2).size()); // the entry-number order needs no names
}

// Every order must be a strict ordering whatever the ties, or the sort's result is undefined; a
// descending order is its ascending order reversed, positions included.
TEST_F(TfilterTest, EveryOrderIsStrictAndDescendingIsAscendingReversed)
{
    // Ties everywhere: two category letters with one text, two op codes with one name.
    names['C'].name = "Same";
    names['P'].name = "Same";
    categories = {{'A', "Same"}, {'B', "Same"}};
    // Letters cycle A, B, blank, A, and every third entry gets P instead of C, so the 40 entries
    // share many equal keys.
    const char letters[] = {'A', 'B', ' ', 'A'};
    table.assign(40, TInstr());
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].set(letters[i % 4], i % 3 ? 'C' : 'P', "");
    run(0); // the filter now looks at this table and map

    for (std::uint8_t ascending : {Tfilter::EntryAscending, Tfilter::CategoryAscending, Tfilter::OpCodeAscending}) {
        // Each descending code is its ascending code plus one.
        const auto descending = static_cast<std::uint8_t>(ascending + 1);
        for (std::uint8_t code : {ascending, descending}) {
            std::vector<Tfilter::SortKey> keys;
            // One key per position, each then compared with every other key and with itself under
            // the same code.
            for (int position = 0; position < static_cast<int>(table.size()); ++position)
                keys.push_back(filter.sortKey(code, position));
            int reflexive = 0, symmetric = 0, tied = 0, notReversed = 0;
            for (const Tfilter::SortKey &a : keys) {
                reflexive += Tfilter::precedes(code, a, a);
                for (const Tfilter::SortKey &b : keys) {
                    const bool ab = Tfilter::precedes(code, a, b);
                    const bool ba = Tfilter::precedes(code, b, a);
                    symmetric += ab && ba;
                    tied += a.position != b.position && !ab && !ba;
                    notReversed += code == descending && ab != Tfilter::precedes(ascending, b, a);
                }
            }
            EXPECT_EQ(0, reflexive) << int(code) << ": an entry before itself";
            EXPECT_EQ(0, symmetric) << int(code) << ": two entries each before the other";
            EXPECT_EQ(0, tied) << int(code) << ": two positions without an order";
            EXPECT_EQ(0, notReversed) << int(code) << ": not the ascending order swapped";
        }
        // The lists must agree too: with all 40 entries shown, the descending run is the ascending
        // run reversed.
        std::vector<int> reversed = run(ascending);
        ASSERT_EQ(table.size(), reversed.size());
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, run(descending)) << int(descending);
    }
}

TEST_F(TfilterTest, EmptyTableAndReset)
{
    // 1044 empty entries give an empty result under every code from 0 to 6.
    std::vector<TInstr> empty(1044);
    for (std::uint8_t code = 0; code <= 6; ++code) {
        filter.setSortColumn(code);
        std::vector<int> result = {1};
        filter.apply(empty, result, categories);
        EXPECT_TRUE(result.empty());
    }
    filter.categories = {'A'};
    filter.includeOpCodeA = true;
    // reset returns 0, clears the category selection, the sort column and the table pointer, and
    // leaves includeOpCodeA as it was.
    EXPECT_EQ(0, filter.reset());
    EXPECT_TRUE(filter.categories.empty());
    EXPECT_EQ(0, filter.sortColumn);
    EXPECT_EQ(nullptr, filter.table);
    EXPECT_TRUE(filter.includeOpCodeA);
}

} // namespace
