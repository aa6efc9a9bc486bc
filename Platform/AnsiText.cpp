/*
 * Bridges single-byte Windows-1252 text and Qt's UTF-16 QString, and does case mapping and
 * case-insensitive comparison byte by byte. The case functions share two 256-entry tables,
 * computed at compile time from one rule of case pairs, so that upper-casing, lower-casing and
 * comparison always agree. The 0x80..0x9F row goes through its own table in both directions, and
 * every other byte keeps its value as a code point.
 */
#include "Platform/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kv {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to themselves.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The case pairs of Windows-1252: ASCII letters, the Latin-1 letters 0xC0..0xDE (but the
// multiplication sign 0xD7) with 0xE0..0xFE, and the four pairs of the 0x80 row (Š, Œ, Ž, Ÿ).
constexpr bool hasLowerForm(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7) || b == 0x8A || b == 0x8C ||
           b == 0x8E || b == 0x9F;
}

// Gives the lower form of a byte that has one. Row 0x80 pairs go 0x10 up (0x8A to 0x9A), 0x9F
// pairs with 0xFF, and every other letter adds 0x20 ('A' 0x41 to 0x61, 0xC0 to 0xE0).
constexpr unsigned char lowerByte(unsigned char b)
{
    if (!hasLowerForm(b))
        return b;
    switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return static_cast<unsigned char>(b + 0x20);
    }
}

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

// Both tables start as identity, so a byte without a pair maps to itself. Each upper byte then
// sets both directions at once. For example, 0xD7 and 0xF7 stay unchanged, and upper[0xFF] becomes
// 0x9F.
constexpr CaseTables makeCaseTables()
{
    CaseTables t;
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = static_cast<unsigned char>(i);
        t.lower[i] = static_cast<unsigned char>(i);
    }
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<unsigned char>(i);
        if (hasLowerForm(b)) {
            t.lower[b] = lowerByte(b);
            t.upper[lowerByte(b)] = b;
        }
    }
    return t;
}

// Being constexpr, the tables exist before any code runs, so no static initialisation order can
// reach them half built.
constexpr CaseTables caseTables = makeCaseTables();

// Replaces each byte through the table on a copy, so the result has exactly the input's length.
std::string mapBytes(std::string_view text, const std::array<unsigned char, 256> &table)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

} // namespace

// Bytes below 0x80 and from 0xA0 up become the code point of the same value (0xE9 becomes U+00E9).
// In the 0x80 row, a zero entry also keeps the byte's own value, so every byte has a character.
QString fromAnsi(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && high[b - 0x80] != 0)
            out.append(QChar(high[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

// Reverses fromAnsi, so any byte survives a round trip. U+0081 finds the zero entry at index 1 and
// goes back to 0x81. Each UTF-16 unit is mapped on its own, so a character outside the BMP becomes
// two '?'.
std::string toAnsi(const QString &text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (size_t i = 0; i < high.size(); ++i) {
            // A non-zero entry matches its own code point; a zero entry matches only the code
            // point equal to its byte.
            if ((high[i] != 0 && high[i] == u) || (high[i] == 0 && u == 0x80 + i)) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

// When there is no 0xFF, find gives npos and substr(0, npos) keeps the whole text.
std::string beforeUnwritten(std::string_view text)
{
    return std::string(text.substr(0, text.find('\xFF')));
}

// strnlen stops at size, so a field with no NUL is read to its full size and never past it.
std::string writtenFieldText(const char *field, std::size_t size)
{
    return beforeUnwritten(std::string_view(field, strnlen(field, size)));
}

std::string AnsiUpperCase(std::string_view text)
{
    return mapBytes(text, caseTables.upper);
}

std::string AnsiLowerCase(std::string_view text)
{
    return mapBytes(text, caseTables.lower);
}

// Gives the difference of the first unequal upper-cased bytes, not just -1 or 1. "abc" against
// "ABD" gives 0x43 - 0x44 = -1, and "ab" against "ABC" gives -1 by length.
int AnsiCompareText(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int ua = caseTables.upper[static_cast<unsigned char>(a[i])];
        const int ub = caseTables.upper[static_cast<unsigned char>(b[i])];
        if (ua != ub)
            return ua - ub;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace kv
