#pragma once
// Expected record images spelled out byte by byte, independent of the code under test.

#include <cstdint>
#include <string>
#include <vector>

namespace bytes {

inline std::string word(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// text followed by pad up to size bytes.
inline std::string field(const std::string &text, std::size_t size, char pad = '\0')
{
    std::string f = text.substr(0, size);
    f.resize(size, pad);
    return f;
}

inline std::string words(const std::vector<std::uint16_t> &values)
{
    std::string s;
    for (std::uint16_t v : values)
        s += word(v);
    return s;
}

// 0, then 0xFFFF up to count words.
inline std::string emptySteps(std::size_t count)
{
    return word(0) + std::string(2 * (count - 1), '\xFF');
}

inline std::string repeat(const std::string &unit, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

inline std::string of(const std::uint8_t *data, std::size_t size)
{
    return std::string(reinterpret_cast<const char *>(data), size);
}

} // namespace bytes
