// formatFloat over any value and any pattern. The input is the value's eight bytes, then the pattern.
// A pattern of placeholders only must give a minus sign, digits and at most one point with no more
// decimals than it allows; not-a-number and infinities their fixed texts.

#include "Platform/FormatFloat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool placeholdersOnly(std::string_view pattern)
{
    return pattern.find_first_not_of("0#.") == std::string_view::npos &&
           pattern.find('.') == pattern.rfind('.');
}

void checkDigits(std::string_view pattern, double value, const std::string &text)
{
    if (!std::isfinite(value)) {
        require(text == "NAN" || text == "INF" || text == "-INF");
        return;
    }
    require(text.find_first_not_of("-0123456789.") == std::string::npos);
    require(text.find('-', 1) == std::string::npos);
    const size_t point = text.find('.');
    require(point == text.rfind('.'));
    const size_t patternPoint = pattern.find('.');
    const size_t allowed = patternPoint == std::string_view::npos ? 0 : pattern.size() - patternPoint - 1;
    const size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    require(decimals <= allowed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string_view pattern(reinterpret_cast<const char *>(data) + sizeof value, size - sizeof value);
    const std::string text = kv::formatFloat(pattern, value);
    if (placeholdersOnly(pattern))
        checkDigits(pattern, value, text);
    return 0;
}
