#include "Platform/DateText.h"

#include "Platform/AnsiText.h"

#include <array>
#include <cstdio>

namespace kv {
namespace {

constexpr std::array<const char *, 12> longNames = {"January", "February", "March",     "April",
                                                    "May",     "June",     "July",      "August",
                                                    "September", "October", "November", "December"};

bool isMonth(int month)
{
    return month >= 1 && month <= 12;
}

// Day, year and time as the two formats share them: "05 2004" and "14:30:00".
std::string dayYearTime(const QDateTime &when, const char *between)
{
    const QDate date = when.date();
    const QTime time = when.time();
    char text[64];
    std::snprintf(text, sizeof text, "%02d %04d%s%02d:%02d:%02d", date.day(), date.year(), between, time.hour(),
                  time.minute(), time.second());
    return text;
}

} // namespace

std::string shortMonthName(int month)
{
    return isMonth(month) ? std::string(longNames[month - 1], 3) : std::string();
}

std::string longMonthName(int month)
{
    return isMonth(month) ? std::string(longNames[month - 1]) : std::string();
}

int monthFromShortName(std::string_view text)
{
    for (int month = 1; month <= 12; ++month) {
        if (AnsiCompareText(text, std::string_view(longNames[month - 1], 3)) == 0)
            return month;
    }
    return 0;
}

std::string longDateTimeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    return longMonthName(when.date().month()) + " " + dayYearTime(when, " - ");
}

std::string shortDateTimeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    return shortMonthName(when.date().month()) + " " + dayYearTime(when, " ");
}

} // namespace kv
