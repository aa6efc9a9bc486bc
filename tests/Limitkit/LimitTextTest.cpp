// The limit texts: what a box refuses and why, and the number an accepted text stands for.

#include "Components/Limitkit/LimitText.h"

#include <gtest/gtest.h>

#include <string>

using namespace limitkit;

namespace {

// value is what toInt returns even for a text that is refused, so a refusal and the number read
// from the text are checked separately.
struct Case {
    std::string text;
    TUnitType unit;
    std::string refusal; // empty: accepted
    int value;           // toInt of the text
};

} // namespace

TEST(LimitText, TheCheckAndTheConversionOfEveryKindOfText)
{
    const std::string tooLongNumber(30, '7');
    // Megohm texts are stored in tenths: "2.0" gives 20, "12" gives 120 and ".5" gives 5. A
    // refused text still converts as far as it reads: "1.2.3" gives 12, "1.x" gives 10, and "-0.5"
    // gives 5. Surrounding spaces are accepted but inner ones are not, as "1 000" shows. Milliohm
    // and microamp texts are whole numbers, and their range refusal ends with the bound.
    const Case cases[] = {
        // Megohm: one decimal, 0 to 999.9.
        {"2.0", utMegohm, "", 20},
        {"999.9", utMegohm, "", 9999},
        {"1000.0", utMegohm, InsulationRangeText, 10000},
        {"6553.5", utMegohm, InsulationRangeText, 65535},
        {"12", utMegohm, "", 120},
        {".5", utMegohm, "", 5}, // how the box shows 5: it must be accepted
        {".0", utMegohm, "", 0},
        {"0.5", utMegohm, "", 5},
        {".", utMegohm, InsulationNumberText, 0},
        {"12.", utMegohm, InsulationNumberText, 120},
        {"12.34", utMegohm, OneDecimalText, 123},
        {"1.2.3", utMegohm, OneDecimalText, 12},
        {"-1.5", utMegohm, InsulationPositiveText, -5},
        {"-0.5", utMegohm, InsulationPositiveText, 5},
        {" 1500.5 ", utMegohm, InsulationRangeText, 15005},
        {" 15.5 ", utMegohm, "", 155},
        {"+5", utMegohm, "", 50},
        {"1e3", utMegohm, InsulationNumberText, 0},
        {"abc", utMegohm, InsulationNumberText, 0},
        {"", utMegohm, InsulationNumberText, 0},
        {"1.x", utMegohm, InsulationNumberText, 10},
        {tooLongNumber, utMegohm, InsulationNumberText, 0},
        {tooLongNumber + ".0", utMegohm, InsulationNumberText, 0},
        {"\xB5" "5", utMegohm, InsulationNumberText, 0},
        // Milliohm: 0 to 3000.
        {"3000", utMilliohm, "", 3000},
        {"3001", utMilliohm, std::string(SafetyRangeText) + "3000", 3001},
        {" 150 ", utMilliohm, "", 150},
        {"1.5", utMilliohm, SafetyNumberText, 0},
        // Microamperes: 0 to 20000.
        {"20000", utMicroamp, "", 20000},
        {"20001", utMicroamp, std::string(SafetyRangeText) + "20000", 20001},
        {" 150 ", utMicroamp, "", 150},
        {"-1", utMicroamp, SafetyPositiveText, -1},
        {"-0", utMicroamp, SafetyPositiveText, 0},
        {"+5", utMicroamp, "", 5},
        {"+-5", utMicroamp, SafetyNumberText, 0},
        {"1e3", utMicroamp, SafetyNumberText, 0},
        {"abc", utMicroamp, SafetyNumberText, 0},
        {"", utMicroamp, SafetyNumberText, 0},
        {tooLongNumber, utMicroamp, SafetyNumberText, 0},
        {"\xE9\xFF", utMicroamp, SafetyNumberText, 0},
        {"1 000", utMicroamp, SafetyNumberText, 0},
    };
    for (const Case &c : cases) {
        // An empty optional means the text is accepted; otherwise it holds the refusal text.
        const std::optional<std::string> refusal = checkText(c.text, c.unit, upperBound(c.unit));
        EXPECT_EQ(c.refusal, refusal.value_or("")) << "'" << c.text << "' unit " << int(c.unit);
        EXPECT_EQ(c.value, toInt(c.text, c.unit)) << "'" << c.text << "' unit " << int(c.unit);
    }
}

TEST(LimitText, StoredValuesReadAsTheirUnitShowsThem)
{
    // Megohm values are written in tenths with no leading zero, so 5 is ".5" and 0 is ".0",
    // matching what checkText accepts.
    EXPECT_EQ("2.0", toStr(20, utMegohm));
    EXPECT_EQ("999.9", toStr(9999, utMegohm));
    EXPECT_EQ(".5", toStr(5, utMegohm));
    EXPECT_EQ(".0", toStr(0, utMegohm));
    EXPECT_EQ("6553.5", toStr(65535, utMegohm));
    EXPECT_EQ("200", toStr(200, utMilliohm));
    EXPECT_EQ("0", toStr(0, utMicroamp));
    EXPECT_EQ("7", toStr(7, 9)) << "an unknown unit shows the plain digits";
}

TEST(LimitText, EveryAcceptedValueConvertsBackToItself)
{
    for (TUnitType unit : {utMegohm, utMilliohm, utMicroamp}) {
        // Every value from 0 to the bound has to survive toStr, checkText and toInt unchanged;
        // ASSERT stops at the first value that does not.
        for (unsigned v = 0; v <= static_cast<unsigned>(upperBound(unit)); ++v) {
            const std::string text = toStr(v, unit);
            ASSERT_FALSE(checkText(text, unit, upperBound(unit))) << text;
            ASSERT_EQ(static_cast<int>(v), toInt(text, unit)) << text;
        }
        // One past the bound must be refused.
        EXPECT_TRUE(checkText(toStr(upperBound(unit) + 1, unit), unit, upperBound(unit)));
    }
}

TEST(LimitText, EachUnitHasItsUpperBound)
{
    EXPECT_EQ(9999, upperBound(utMegohm));
    EXPECT_EQ(3000, upperBound(utMilliohm));
    EXPECT_EQ(20000, upperBound(utMicroamp));
    // Unit 7 gets the microamp bound of 20000.
    EXPECT_EQ(20000, upperBound(7));
}
