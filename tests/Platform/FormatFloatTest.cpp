#include "Platform/FormatFloat.h"
#include "tests/Platform/ProcessLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

class FormatFloat : public kvtest::ProcessLocaleTest {};

struct Case {
    const char *pattern;
    double value;
    const char *text;
};

const Case patternCases[] = {
    {"###0", 0, "0"},           {"###0", 5, "5"},           {"###0", 1234.5, "1235"},
    {"###0", -1234.5, "-1235"}, {"###0", 0.4, "0"},         {"###0", -0.4, "0"},
    {"###0", 12345678, "12345678"},
    {"####", 1234, "1234"},     {"####", 1000.5, "1001"},   {"####", 0, ""},
    {"####", 0.4, ""},
    {"##00", 5, "05"},          {"##00", 123, "123"},       {"##00", 0, "00"},
    {"##00", 9.5, "10"},        {"##00", -3, "-03"},
    {"##0.0", 999.96, "1000.0"}, {"##0.0", 100.04, "100.0"}, {"##0.0", 0.05, "0.1"},
    {"##0.0", 0.04, "0.0"},
    {"#0.0", 2.25, "2.3"},      {"#0.0", -2.25, "-2.3"},    {"#0.0", 0, "0.0"},
    {"#0.0", 14.7, "14.7"},
    {"#0.0#", 10.5, "10.5"},    {"#0.0#", 10.123, "10.12"}, {"#0.0#", 10.125, "10.13"},
    {"#0.0#", 99.999, "100.0"}, {"#0.0#", 42, "42.0"},
    {"#0.0##", 1.5, "1.5"},     {"#0.0##", 1.0 / 36, "0.028"}, {"#0.0##", 0, "0.0"},
    {"#0.0##", 1.23456, "1.235"}, {"#0.0##", 1.0005, "1.001"},
    {"#0.00", 2.675, "2.68"},   {"#0.00", 0.125, "0.13"},   {"#0.00", 0.005, "0.01"},
    {"#0.00", 0.0049, "0.00"},  {"#0.00", 37.5, "37.50"},
    {"0.0##", 0.5, "0.5"},      {"0.0##", 9.9995, "10.0"},  {"0.0##", 3.14159, "3.142"},
    {"0.00", 0, "0.00"},        {"0.00", -0.0, "0.00"},     {"0.00", -1.005, "-1.01"},
    {"0.00", 1234.5, "1234.50"},
    {"0.000", 0.0005, "0.001"}, {"0.000", -0.0004, "0.000"}, {"0.000", 3.14159, "3.142"},
    {"0.000", 5e-324, "0.000"}, {"0.000", -7, "-7.000"},
};

TEST_P(FormatFloat, PatternsOfTheEditorsAndExports)
{
    for (const Case &c : patternCases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(c.text, kv::formatFloat(c.pattern, c.value));
    }
}

TEST_P(FormatFloat, ExtremesGiveATextNeverACrash)
{
    const std::string huge = "1" + std::string(300, '0');
    EXPECT_EQ(huge + ".00", kv::formatFloat("0.00", 1e300));
    EXPECT_EQ("-" + huge, kv::formatFloat("####", -1e300));
    const std::string largest = kv::formatFloat("###0", DBL_MAX);
    EXPECT_EQ(309u, largest.size());
    EXPECT_EQ("179769313486232", largest.substr(0, 15)) << "the 15 digits a double holds, then zeros";
    EXPECT_EQ("NAN", kv::formatFloat("#0.0##", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ("INF", kv::formatFloat("0.00", std::numeric_limits<double>::infinity()));
    EXPECT_EQ("-INF", kv::formatFloat("0.00", -std::numeric_limits<double>::infinity()));
    EXPECT_EQ("0." + std::string(20, '0'), kv::formatFloat("0." + std::string(20, '0'), DBL_MIN));
}

TEST_P(FormatFloat, PatternsBeyondThePlaceholders)
{
    const Case cases[] = {
        {"", 42.42, "42"},    {"", 0, ""},           {".", 0.5, "1"},     {"#.##", 0.5, ".5"},
        {"#.##", 1234, "1234"}, {"$#0.00 V", -7.5, "-$7.50 V"}, {"0.0.0", 3.25, "3.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.text, kv::formatFloat(c.pattern, c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatFloat, ::testing::ValuesIn(kvtest::processLocales), kvtest::localeTestName);

} // namespace
