#include "Components/Limitkit/LimitText.h"

#include <charconv>
#include <cstdint>

namespace limitkit {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Blanks and control characters at either end, as the check has always ignored them.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// A whole decimal number with an optional sign that fits an int; nothing for any other text.
std::optional<int> decimal(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "-0" and "-0.5" hold no negative number but are negative all the same.
bool negative(std::string_view text, int value)
{
    return value < 0 || (!text.empty() && text.front() == '-');
}

std::optional<std::string> checkInsulation(std::string_view text, int high)
{
    std::optional<int> whole;
    std::optional<int> tenths;
    std::string_view wholeText = text;
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.size() > 1)
            return OneDecimalText;
        wholeText = text.substr(0, point);
        // ".5" is how a limit below one megohm is shown: the missing whole part is 0.
        whole = wholeText.empty() && fraction.size() == 1 ? std::optional<int>(0) : decimal(wholeText);
        tenths = decimal(fraction);
    } else {
        whole = decimal(text);
        tenths = 0;
    }
    if (!whole || !tenths)
        return InsulationNumberText;
    if (negative(wholeText, *whole) || *tenths < 0)
        return InsulationPositiveText;
    if (std::int64_t(*whole) * 10 + *tenths > high)
        return InsulationRangeText;
    return std::nullopt;
}

std::optional<std::string> checkSafety(std::string_view text, int high)
{
    const std::optional<int> value = decimal(text);
    if (!value)
        return SafetyNumberText;
    if (negative(text, *value))
        return SafetyPositiveText;
    if (*value > high)
        return SafetyRangeText + std::to_string(high);
    return std::nullopt;
}

} // namespace

int upperBound(TUnitType unit)
{
    switch (unit) {
    case utMegohm:
        return 9999;
    case utMilliohm:
        return 3000;
    default:
        return 20000;
    }
}

std::string toStr(unsigned value, TUnitType unit)
{
    std::string digits = std::to_string(value);
    if (unit == utMegohm)
        digits.insert(digits.size() - 1, ".");
    return digits;
}

int toInt(std::string_view text, TUnitType unit)
{
    text = trimmed(text);
    if (unit != utMegohm)
        return decimal(text).value_or(0);
    const auto point = text.find('.');
    const std::int64_t whole = decimal(text.substr(0, point)).value_or(0);
    std::int64_t tenths = 0;
    if (point != std::string_view::npos && point + 1 < text.size())
        tenths = decimal(text.substr(point + 1, 1)).value_or(0);
    // Wraps like the 32-bit arithmetic it stands for; a checked text never comes near.
    return static_cast<int>(static_cast<std::uint32_t>(whole * 10 + tenths));
}

std::optional<std::string> checkText(std::string_view text, TUnitType unit, int high)
{
    text = trimmed(text);
    return unit == utMegohm ? checkInsulation(text, high) : checkSafety(text, high);
}

} // namespace limitkit
