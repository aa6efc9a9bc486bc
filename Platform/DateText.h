#pragma once
// Dates as the system writes them into headings, exports and grids. The month names are English and
// the time is 24-hour whatever the machine's locale, so that a file written on one machine reads the
// same on another and a date column sorts the same everywhere.

#include "Platform/Export.h"

#include <QDateTime>
#include <string>
#include <string_view>

namespace kv {

// "Jan" .. "Dec" for 1..12; empty for any other number.
KV_EXPORT std::string shortMonthName(int month);
// "January" .. "December" for 1..12; empty for any other number.
KV_EXPORT std::string longMonthName(int month);

// 1..12 for a text that is a short month name in any case ("jan", "JAN"), 0 for anything else
// ("", "Janu", "Jnu").
KV_EXPORT int monthFromShortName(std::string_view text);

// "January 05 2004 - 14:30:00": month name, two-digit day, year, " - ", 24-hour time. Empty for an
// invalid date and time.
KV_EXPORT std::string longDateTimeText(const QDateTime &when);
// "Jan 05 2004 14:30:00". Empty for an invalid date and time.
KV_EXPORT std::string shortDateTimeText(const QDateTime &when);

} // namespace kv
