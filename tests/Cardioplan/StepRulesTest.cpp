// The step list rules: what the list holds, adding, removing and moving, each keeping the record in
// the form "steps, one 0 when fewer than 24, then 0 or 0xFFFF".

#include "Plugins/Cardioplan/EcgSteps.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Codes = std::vector<std::uint16_t>;
// 0xFFFF, which ends a step list just as 0 does.
constexpr std::uint16_t F = 0xFFFF;

// A default record whose slots start with the given codes.
_ECG_AUTO record(const Codes &codes)
{
    // Slots beyond the given codes keep the default values: slot 0 holds 0 and slots 1 to 24 hold
    // 0xFFFF.
    _ECG_AUTO r;
    setEcgAutoDefault(&r);
    for (std::size_t i = 0; i < codes.size(); ++i)
        r.waveCodes[i] = codes[i];
    return r;
}

// Copies the first n slots so that EXPECT_EQ can show them; n = 25 includes slot 24, which lies
// behind the 24 step slots.
Codes codesOf(const _ECG_AUTO &r, std::size_t n)
{
    Codes codes;
    for (std::size_t i = 0; i < n; ++i)
        codes.push_back(r.waveCodes[i]);
    return codes;
}

// Codes first to first + 23, filling every step slot; the default gives 1 to 24.
Codes full(std::uint16_t first = 1)
{
    Codes codes;
    for (int i = 0; i < 24; ++i)
        codes.push_back(std::uint16_t(first + i));
    return codes;
}

// Counting stops at 0, at 0xFFFF or at any code that is not a waveform. For example, {18, 121, 19,
// 0} counts 1, because 121 is not a waveform.
TEST(EcgSteps, TheListEndsAtTheFirstCodeThatIsNoWaveform)
{
    struct Case {
        Codes codes;
        int count;
    };
    const Case cases[] = {
        {{0}, 0},
        {{F, 18}, 0},
        {{18, F, 19}, 1},
        {{18, 19, 0, 20}, 2},
        {{18, 121, 19, 0}, 1},
        {{0x8000}, 0},
        {full(), 24},
    };
    for (const Case &c : cases) {
        _ECG_AUTO r = record(c.codes);
        if (c.count == 24)
            r.waveCodes[24] = 18; // slot 24 never counts
        EXPECT_EQ(ecgsteps::count(r), c.count);
    }
    // Only the list is searched: the 18 behind the 0 does not count, so the result is 2 and not 3.
    EXPECT_EQ(ecgsteps::occurrences(record({18, 58, 18, 0, 18}), 18), 2);
}

TEST(EcgSteps, AppendWritesTheEndMarkUnlessTheListIsFull)
{
    _ECG_AUTO r = record({});
    ASSERT_TRUE(ecgsteps::append(r, 58));
    // Slot 2 keeps its default 0xFFFF.
    EXPECT_EQ(codesOf(r, 3), (Codes{58, 0, F}));

    // Behind a list ended by 0xFFFF, the new step takes that slot.
    r = record({18, F, 7});
    ASSERT_TRUE(ecgsteps::append(r, 58));
    EXPECT_EQ(codesOf(r, 3), (Codes{18, 58, 0}));

    Codes codes = full();
    codes.pop_back();
    r = record(codes);
    // Steps 1 to 23, followed by the 0 that the form asks for.
    r.waveCodes[23] = 0;
    ASSERT_TRUE(ecgsteps::append(r, 99)) << "the 24th";
    EXPECT_EQ(r.waveCodes[23], 99);
    EXPECT_EQ(r.waveCodes[24], F) << "no end mark behind the 24th";
    EXPECT_FALSE(ecgsteps::append(r, 100)) << "the 25th";
    // A refused append leaves all 25 slots as they were.
    EXPECT_EQ(codesOf(r, 25), codesOf(record([] {
                  Codes c = full();
                  c[23] = 99;
                  return c;
              }()), 25));
}

// Removing a step moves the later steps up and writes 0 behind the new last one. The slot of the
// old end mark becomes 0xFFFF, and slots beyond it are left alone, as the 5 in the "ended by
// 0xFFFF" case shows.
TEST(EcgSteps, Remove)
{
    struct Case {
        const char *name;
        Codes before;
        int k;
        Codes after; // the first slots afterwards
    };
    Codes fullAfter = full();
    // Expected result: 1 to 22, then 24 and a 0 in slot 23.
    fullAfter.erase(fullAfter.begin() + 22);
    fullAfter.push_back(0);
    const Case cases[] = {
        {"the only step", {18, 0}, 0, {0, F, F}},
        {"the first of three", {18, 19, 20, 0}, 0, {19, 20, 0, F}},
        {"the last of three", {18, 19, 20, 0}, 2, {18, 19, 0, F}},
        {"ended by 0xFFFF", {18, 19, F, 5}, 0, {19, 0, F, 5}},
        {"step 23 of 24", full(), 22, fullAfter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        _ECG_AUTO r = record(c.before);
        ASSERT_TRUE(ecgsteps::remove(r, c.k));
        EXPECT_EQ(codesOf(r, c.after.size()), c.after);
    }
    _ECG_AUTO r = record(full());
    ASSERT_TRUE(ecgsteps::remove(r, 23));
    EXPECT_EQ(r.waveCodes[22], 23);
    EXPECT_EQ(r.waveCodes[23], 0) << "removing step 24 of 24";
    EXPECT_EQ(r.waveCodes[24], F);

    r = record({18, 0});
    EXPECT_FALSE(ecgsteps::remove(r, 1));
    // Out-of-range indexes give false and leave the record unchanged.
    EXPECT_FALSE(ecgsteps::remove(r, -1));
    EXPECT_EQ(codesOf(r, 3), (Codes{18, 0, F}));
}

TEST(EcgSteps, Moves)
{
    struct Case {
        int from;
        int to;
        Codes after;
    };
    // The four steps are followed by the 0 and a 0xFFFF that no move may touch.
    const Codes before = {1, 2, 3, 4, 0, F};
    const Case cases[] = {
        {2, 0, {3, 1, 2, 4, 0, F}}, // top
        {2, 1, {1, 3, 2, 4, 0, F}}, // up
        {1, 2, {1, 3, 2, 4, 0, F}}, // down
        {1, 3, {1, 3, 4, 2, 0, F}}, // bottom
        {3, 3, {1, 2, 3, 4, 0, F}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        _ECG_AUTO r = record(before);
        ASSERT_TRUE(ecgsteps::move(r, c.from, c.to));
        EXPECT_EQ(codesOf(r, 6), c.after);
    }
    // Never past the list's end, whatever lies behind it.
    _ECG_AUTO r = record({1, 2, F, 9});
    EXPECT_FALSE(ecgsteps::move(r, 0, 2));
    EXPECT_FALSE(ecgsteps::move(r, 2, 0));
    ASSERT_TRUE(ecgsteps::move(r, 0, 1));
    EXPECT_EQ(codesOf(r, 4), (Codes{2, 1, F, 9}));
}

} // namespace
