// The equipment grid's orders over a table full of ties: every comparator is a strict weak order (or
// the stable sort's result is undefined), and a descending order is the ascending one reversed, ties
// included.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Plugins/Assetbook/EquipRowOrder.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace assetbooktest;

namespace {

struct Violations {
    int reflexive = 0;   // a before itself
    int symmetric = 0;   // a before b and b before a
    int transitive = 0;  // a before b before c, but not a before c
    int incomparable = 0; // a tied with b tied with c, but a and c ordered
};

template <typename Key, typename Less>
Violations violations(const std::vector<Key> &keys, Less less)
{
    Violations v;
    const auto tied = [&less](const Key &a, const Key &b) { return !less(a, b) && !less(b, a); };
    for (const Key &a : keys) {
        v.reflexive += less(a, a);
        for (const Key &b : keys) {
            v.symmetric += less(a, b) && less(b, a);
            for (const Key &c : keys) {
                v.transitive += less(a, b) && less(b, c) && !less(a, c);
                v.incomparable += tied(a, b) && tied(b, c) && !tied(a, c);
            }
        }
    }
    return v;
}

template <typename Key, typename Less>
void expectStrictWeakOrder(const char *name, const std::vector<Key> &keys, Less less)
{
    const Violations v = violations(keys, less);
    EXPECT_EQ(0, v.reflexive) << name << ": a key before itself";
    EXPECT_EQ(0, v.symmetric) << name << ": two keys each before the other";
    EXPECT_EQ(0, v.transitive) << name << ": an order that does not carry over";
    EXPECT_EQ(0, v.incomparable) << name << ": ties that do not carry over";
}

// Texts that tie in every way the comparators know: equal, equal but for case, empty and missing,
// a prefix, bytes above 0x7F, blanks around a title.
const char *const Texts[] = {"A", "A", "a", "", nullptr, "AB", "A", "Z", "z", "\xE4", "\x7F", "", "a", " a ", "A "};
const char *const Titles[] = {"Annual check", "annual check", " ANNUAL CHECK ", "", "Zebra", "apple", "", "Annual"};

TEST(EquipSortOrder, EveryComparatorIsAStrictWeakOrderOverTies)
{
    std::vector<TsortignRec> texts;
    for (std::uint32_t i = 0; i < std::size(Texts); ++i)
        texts.push_back({Texts[i], i});
    expectStrictWeakOrder("lessText", texts, lessText);

    std::vector<TtestRecIndexSortStruct> procedures;
    for (std::uint32_t i = 0; i < 15; ++i)
        procedures.push_back({i, static_cast<std::uint16_t>(1 + i % 3 * 249)});
    expectStrictWeakOrder("lessTestProc", procedures, lessTestProc);

    std::vector<TtestRecTitleSortStruct> titles;
    for (std::uint32_t i = 0; i < std::size(Titles); ++i)
        titles.emplace_back(i, Titles[i]);
    expectStrictWeakOrder("lessTitle", titles, lessTitle);
}

TEST(EquipSortOrder, DescendingIsAscendingReversedForEveryField)
{
    // Twenty records, three procedures, two titles that differ only in case, texts full of ties.
    std::vector<TequipRec> records;
    for (std::size_t i = 0; i < 20; ++i) {
        std::vector<std::string> fields;
        for (int f = 0; f < TequipRec::FieldCount; ++f) {
            const char *text = Texts[(i * (f + 1)) % std::size(Texts)];
            fields.push_back(text ? text : "");
        }
        records.push_back(record(fields, static_cast<std::uint16_t>(1 + i % 3)));
    }
    const TestProcTitles titles = {{1, "Annual check"}, {2, "ANNUAL CHECK"}};
    // A start order that is neither the file order nor its reverse, so that ties show which way they went.
    std::vector<std::uint32_t> start(records.size());
    std::iota(start.begin(), start.end(), 0u);
    std::rotate(start.begin(), start.begin() + 7, start.end());
    std::swap(start[2], start[11]);

    const TfieldDesignator fields[] = {0, 1, 2, 3, 4, 5, 6, FieldRecordNumber, FieldTestProc, FieldTestProcTitle};
    for (TfieldDesignator field : fields) {
        std::vector<std::uint32_t> ascending = start;
        sortRowIndex(records, titles, field, true, ascending);
        std::vector<std::uint32_t> descending = start;
        sortRowIndex(records, titles, field, false, descending);
        std::reverse(ascending.begin(), ascending.end());
        EXPECT_EQ(ascending, descending) << "field " << field;
    }
}

} // namespace
