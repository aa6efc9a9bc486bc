#include "Platform/AnsiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The other case of one Windows-1252 byte by way of the Unicode character it stands for; a byte
// whose other case has no Windows-1252 form keeps itself.
unsigned char viaUnicode(unsigned char b, bool upper)
{
    const QString one = kv::fromAnsi(std::string(1, static_cast<char>(b)));
    const QChar ch = one.at(0);
    const QChar other = upper ? ch.toUpper() : ch.toLower();
    const std::string back = kv::toAnsi(QString(other));
    if (back == "?" && other != QChar('?'))
        return b;
    return static_cast<unsigned char>(back.at(0));
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

std::string allBytes()
{
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    return all;
}

TEST(AnsiText, CaseOfEveryByteMatchesWindows1252)
{
    const std::string all = allBytes();
    const std::string upper = kv::AnsiUpperCase(all);
    const std::string lower = kv::AnsiLowerCase(all);
    ASSERT_EQ(256u, upper.size());
    ASSERT_EQ(256u, lower.size());
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const auto b = static_cast<unsigned char>(i);
        EXPECT_EQ(viaUnicode(b, true), static_cast<unsigned char>(upper[i]));
        EXPECT_EQ(viaUnicode(b, false), static_cast<unsigned char>(lower[i]));
    }
}

TEST(AnsiText, CasePairsOutsideAsciiAndBytesThatKeepThemselves)
{
    struct Pair {
        unsigned char lower, upper;
    };
    const Pair pairs[] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
                          {0xE0, 0xC0}, {0xE9, 0xC9}, {0xF6, 0xD6}, {0xFE, 0xDE}};
    for (const Pair p : pairs) {
        SCOPED_TRACE(int(p.lower));
        EXPECT_EQ(std::string(1, char(p.upper)), kv::AnsiUpperCase(std::string(1, char(p.lower))));
        EXPECT_EQ(std::string(1, char(p.lower)), kv::AnsiLowerCase(std::string(1, char(p.upper))));
    }
    // Sharp s, micro sign, florin, the euro sign, the multiplication and division signs and the
    // unassigned bytes have no other case here.
    for (const unsigned char b : {0xDF, 0xB5, 0x83, 0x80, 0xD7, 0xF7, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x00}) {
        SCOPED_TRACE(int(b));
        const std::string one(1, char(b));
        EXPECT_EQ(one, kv::AnsiUpperCase(one));
        EXPECT_EQ(one, kv::AnsiLowerCase(one));
    }
}

TEST(AnsiText, TextsKeepTheirLengthAndEmbeddedNuls)
{
    const std::string text("Stra\xDF" "e \xB5" "A \x80\0x \xFF", 13);
    EXPECT_EQ(std::string("STRA\xDF" "E \xB5" "A \x80\0X \x9F", 13), kv::AnsiUpperCase(text));
    EXPECT_EQ(std::string("stra\xDF" "e \xB5" "a \x80\0x \xFF", 13), kv::AnsiLowerCase(text));
    EXPECT_EQ("", kv::AnsiUpperCase(""));
}

TEST(AnsiText, WhatTheAnalyzerNeverWroteIsNotShown)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {std::string(20, '\xFF'), ""},
        {"BENCH A\xFF\xFF\xFF", "BENCH A"},
        {"A\xFF" "B", "A"},
        {std::string("A\0B\xFF", 4), std::string("A\0B", 3)},
        {"\xFE\x9F \xE9t\xE9 ", "\xFE\x9F \xE9t\xE9 "}, // every other byte stays, blanks included
    };
    for (const auto &[bytes, shown] : cases) {
        EXPECT_EQ(shown, kv::beforeUnwritten(bytes));
        EXPECT_FALSE(kv::fromAnsi(kv::beforeUnwritten(bytes)).contains(QChar(0xFF)));
    }
}

TEST(AnsiText, AFieldIsReadUpToItsNulItsSizeOrWhatWasNeverWritten)
{
    struct Case {
        std::string field;
        std::size_t size;
        std::string shown;
    };
    const Case cases[] = {
        {std::string("BENCH\0\xFF\xFF", 8), 8, "BENCH"},
        {"BENCH A\xFF\xFF", 9, "BENCH A"},
        {"ABCDEFGH", 5, "ABCDE"},         // no NUL: never beyond the field
        {"ABC\xFF" "DEFGH", 6, "ABC"},
        {std::string(6, '\xFF'), 6, ""},
        {"", 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, kv::writtenFieldText(c.field.data(), c.size)) << c.field;
}

TEST(AnsiText, CompareTextOrdersByUpperCasedBytes)
{
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "ABC", 0},
        {"\xE9t\xE9", "\xC9T\xC9", 0},
        {"\x9Cuvre", "\x8CUVRE", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"Z", "a", 1},
        {"_", "a", 1},           // '_' (0x5F) after 'A' (0x41): letters are compared upper-cased
        {"\xE9", "z", 1},        // 0xC9 after 'Z'
        {"\xFF", "\x9E", 1},     // 0x9F after 0x8E
        {std::string("a\0b", 3), std::string("A\0C", 3), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(c.sign, sign(kv::AnsiCompareText(c.a, c.b)));
        EXPECT_EQ(-c.sign, sign(kv::AnsiCompareText(c.b, c.a)));
    }
}

} // namespace
