#include "Platform/FormatFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

constexpr int significantDigits = 15;

struct Layout {
    std::string_view prefix, suffix;
    int minWhole = 0;    // whole digits always shown
    int minDecimals = 0; // decimals always shown
    int maxDecimals = 0;
};

bool isPlaceholder(char c)
{
    return c == '0' || c == '#' || c == '.';
}

Layout readPattern(std::string_view pattern)
{
    Layout layout;
    size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    size_t end = first;
    while (end < pattern.size() && isPlaceholder(pattern[end]))
        ++end;
    layout.prefix = pattern.substr(0, first);
    layout.suffix = pattern.substr(end);

    const std::string_view digits = pattern.substr(first, end - first);
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const size_t firstZero = whole.find('0');
    if (firstZero != std::string_view::npos)
        layout.minWhole = static_cast<int>(whole.size() - firstZero);
    if (point != std::string_view::npos) {
        // A second point ends the placeholders that count.
        std::string_view decimals = digits.substr(point + 1);
        decimals = decimals.substr(0, decimals.find('.'));
        layout.maxDecimals = static_cast<int>(decimals.size());
        const size_t lastZero = decimals.rfind('0');
        if (lastZero != std::string_view::npos)
            layout.minDecimals = static_cast<int>(lastZero + 1);
    }
    return layout;
}

// The magnitude as whole digits and decimal digits, exact to the double's significant digits.
struct Decimal {
    std::string whole, decimals;
};

Decimal toDecimal(double magnitude)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significantDigits - 1, magnitude);
    // text is "d.dddddddddddddde[+-]x..."
    std::string digits;
    const char *p = text;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    const long wholeCount = static_cast<long>(exponent) + 1;

    Decimal d;
    if (wholeCount <= 0) {
        d.decimals = std::string(static_cast<size_t>(-wholeCount), '0') + digits;
    } else if (wholeCount >= static_cast<long>(digits.size())) {
        d.whole = digits + std::string(static_cast<size_t>(wholeCount) - digits.size(), '0');
    } else {
        d.whole = digits.substr(0, static_cast<size_t>(wholeCount));
        d.decimals = digits.substr(static_cast<size_t>(wholeCount));
    }
    return d;
}

// Adds one to the last decimal kept, carrying into the whole digits.
void roundUp(Decimal &d)
{
    for (auto it = d.decimals.rbegin(); it != d.decimals.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    for (auto it = d.whole.rbegin(); it != d.whole.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    d.whole.insert(d.whole.begin(), '1');
}

void roundTo(Decimal &d, int decimals)
{
    const auto keep = static_cast<size_t>(decimals);
    if (d.decimals.size() <= keep) {
        d.decimals.append(keep - d.decimals.size(), '0');
        return;
    }
    const bool up = d.decimals[keep] >= '5';
    d.decimals.resize(keep);
    if (up)
        roundUp(d);
}

bool isZero(const Decimal &d)
{
    return d.whole.find_first_not_of('0') == std::string::npos &&
           d.decimals.find_first_not_of('0') == std::string::npos;
}

std::string specialText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string formatFloat(std::string_view pattern, double value)
{
    if (!std::isfinite(value))
        return specialText(value);
    const Layout layout = readPattern(pattern);

    Decimal d = toDecimal(std::fabs(value));
    roundTo(d, layout.maxDecimals);
    const bool negative = value < 0 && !isZero(d);

    const size_t significant = d.whole.find_first_not_of('0');
    std::string whole = significant == std::string::npos ? std::string() : d.whole.substr(significant);
    if (whole.size() < static_cast<size_t>(layout.minWhole))
        whole.insert(0, static_cast<size_t>(layout.minWhole) - whole.size(), '0');

    std::string decimals = d.decimals;
    while (decimals.size() > static_cast<size_t>(layout.minDecimals) && decimals.back() == '0')
        decimals.pop_back();

    std::string out(negative ? "-" : "");
    out += layout.prefix;
    out += whole;
    if (!decimals.empty())
        out += '.' + decimals;
    out += layout.suffix;
    return out;
}

} // namespace kv
