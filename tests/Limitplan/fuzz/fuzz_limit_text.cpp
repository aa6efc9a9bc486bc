// The limit box's check and conversion over any text, for every unit: the conversion never fails,
// and a text the check accepts stands for a value within the bounds that shows and reads back the
// same.

#include "Components/Limitkit/LimitText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (TUnitType unit = 0; unit < 4; ++unit) {
        const int high = limitkit::upperBound(unit);
        const int value = limitkit::toInt(text, unit);
        if (limitkit::checkText(text, unit, high))
            continue;
        if (value < 0 || value > high)
            std::abort();
        const std::string shown = limitkit::toStr(static_cast<unsigned>(value), unit);
        if (limitkit::checkText(shown, unit, high) || limitkit::toInt(shown, unit) != value)
            std::abort();
    }
    return 0;
}
