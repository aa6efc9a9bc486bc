// The month lookup and the Windows-1252 case functions over any bytes: a month is found only for a
// three-letter name, case never changes a length, and the comparison is antisymmetric. The input is
// split in two halves for the comparison.

#include "Platform/AnsiText.h"
#include "Platform/DateText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const int month = kv::monthFromShortName(text);
    require(month >= 0 && month <= 12);
    if (month != 0)
        require(text.size() == 3 && kv::AnsiCompareText(text, kv::shortMonthName(month)) == 0);

    const std::string upper = kv::AnsiUpperCase(text);
    require(upper.size() == size && kv::AnsiLowerCase(text).size() == size);
    require(kv::AnsiLowerCase(upper) == kv::AnsiLowerCase(text));
    require(kv::AnsiCompareText(text, upper) == 0);

    const std::string_view a = text.substr(0, size / 2), b = text.substr(size / 2);
    require(sign(kv::AnsiCompareText(a, b)) == -sign(kv::AnsiCompareText(b, a)));
    return 0;
}
