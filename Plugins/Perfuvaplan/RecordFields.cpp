#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

std::string trimText(const std::string &text)
{
    // Blanks and control characters go, as the analyzer pads with either.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string trimmedField(const std::uint8_t *field, std::size_t size)
{
    const auto *end = std::find(field, field + size, std::uint8_t{0});
    return trimText(std::string(field, end));
}

void setPaddedField(std::uint8_t *field, std::size_t size, const std::string &text)
{
    std::memset(field, ' ', size - 1);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
    field[size - 1] = 0;
}
