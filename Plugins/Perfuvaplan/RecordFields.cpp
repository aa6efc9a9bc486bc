#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

std::string trimText(const std::string &text)
{
    const char *blank = " \t\r\n";
    const auto first = text.find_first_not_of(blank);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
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
