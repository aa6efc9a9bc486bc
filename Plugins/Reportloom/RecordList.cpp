/*
 * Turns test records into what the record list needs: the row's cell texts, a numeric key that
 * sorts "mmm dd yyyy hh:mm:ss" texts in time order, a substring search over five text fields, and
 * the count caption. Every field is read through recordText.
 */
#include "Plugins/Reportloom/RecordList.h"

#include "Platform/AnsiText.h"
#include "Platform/DateText.h"

#include <cctype>

std::vector<std::string> recordCells(const TEST_REC &record, int dataIndex)
{
    // Verdict and new-equipment go in as their numeric values through std::to_string.
    return {
        std::to_string(dataIndex + 1),
        recordText(record.parentId),
        recordText(record.deviceId),
        recordText(record.date) + " " + recordText(record.time),
        recordText(record.description),
        recordText(record.make),
        recordText(record.model),
        std::to_string(record.verdict),
        std::to_string(record.newEquipment),
    };
}

namespace {

// The digits at [from, from + count) of the text, or an empty text when any is missing or no digit.
std::string digitsAt(std::string_view text, std::size_t from, std::size_t count)
{
    // from + count may equal the size, so a run ending at the last character is accepted.
    if (text.size() < from + count)
        return {};
    const std::string_view part = text.substr(from, count);
    for (char c : part)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return {};
    return std::string(part);
}

} // namespace

std::int64_t dateTimeKey(std::string_view text)
{
    // The fixed positions are month 0-2, day 4-5, year 7-10, hours 12-13, minutes 15-16 and
    // seconds 18-19; the separators between them are not checked, for example "Jan 05 2004
    // 13:07:09" gives 20040105130709.
    if (text.size() < 3)
        return 0;
    const int month = kv::monthFromShortName(text.substr(0, 3));
    if (month < 1 || month > 12)
        return 0;
    const std::string day = digitsAt(text, 4, 2), year = digitsAt(text, 7, 4);
    const std::string hours = digitsAt(text, 12, 2), minutes = digitsAt(text, 15, 2), seconds = digitsAt(text, 18, 2);
    if (day.empty() || year.empty() || hours.empty() || minutes.empty() || seconds.empty())
        return 0;
    // The month is zero-padded so every key has 14 digits and numeric order matches time order; 14
    // digits always fit in std::int64_t.
    const std::string monthDigits = (month < 10 ? "0" : "") + std::to_string(month);
    return std::stoll(year + monthDigits + day + hours + minutes + seconds);
}

bool recordMatches(const TEST_REC &record, const std::string &upperKey)
{
    // An empty key matches everything, so clearing the search shows all records.
    if (upperKey.empty())
        return true;
    // Only the fields are upper-cased here; the caller must pass a key that is already upper-cased
    // or mixed-case keys never match.
    for (const std::string &field : {recordText(record.parentId), recordText(record.deviceId),
                                     recordText(record.description), recordText(record.make), recordText(record.model)})
        if (kv::AnsiUpperCase(field).find(upperKey) != std::string::npos)
            return true;
    return false;
}

std::string testReportCountText(int count)
{
    // Only a count of exactly 1 takes the singular, so 0 gives "0 Test Reports".
    return std::to_string(count) + (count == 1 ? " Test Report" : " Test Reports");
}
