#pragma once
// Little-endian words and fixed text fields of record images, written out explicitly so that an
// image never depends on the machine's byte order or the compiler's layout.

#include <cstddef>
#include <cstdint>
#include <string>

namespace recordimage {

inline std::uint16_t readWord(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void writeWord(std::uint8_t *p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies source up to its first NUL, at most limit bytes, and fills the rest of the size bytes of
// target with NUL (strncpy's rule, with a bound on the source as well).
inline void copyTextField(char *target, std::size_t size, const char *source, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && n < size && source[n] != 0) {
        target[n] = source[n];
        ++n;
    }
    for (; n < size; ++n)
        target[n] = 0;
}

// The text of a field: up to its first NUL, never beyond size bytes.
inline std::string fieldText(const char *field, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && field[n] != 0)
        ++n;
    return std::string(field, n);
}

// A title as the files keep it, blank-padded, without its leading and trailing blanks.
inline std::string trimBlanks(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace recordimage
