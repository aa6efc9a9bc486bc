/*
 * Reads and writes the fixed byte layouts of the tester records: blank-padded text fields ended by
 * a 0, test table slots that hold no test, and the autosequence fields at fixed offsets in a
 * record's first 88 bytes. The autoseqlayout functions keep no state and work on a raw record
 * pointer, so the caller must pass at least 88 bytes. Text is read up to its first 0 and trimmed,
 * and written blank-padded and cut to fit.
 */
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

std::string trimText(const std::string &text)
{
    // Blanks and control characters go, as the analyzer pads with either.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For an all-blank text the forward search reaches the end and the reverse one stops at the
    // start, so first passes last; the check then gives an empty string, so "   " comes back as
    // "".
    return first < last ? std::string(first, last) : std::string();
}

void clearTableSlot(std::uint8_t *slot)
{
    slot[0] = 0;
    slot[1] = 0;
    // The designator and op code bytes are 0, and the remaining TestTableSlotSize - 2 text bytes
    // are 0xFF.
    std::fill(slot + 2, slot + TestTableSlotSize, std::uint8_t(0xFF));
}

std::vector<std::uint8_t> emptyTestTable(std::size_t slots)
{
    std::vector<std::uint8_t> table(slots * TestTableSlotSize);
    for (std::size_t k = 0; k < slots; ++k)
        clearTableSlot(table.data() + k * TestTableSlotSize);
    return table;
}

std::string trimmedField(const std::uint8_t *field, std::size_t size)
{
    // The search stops at the first 0, or after size bytes when the field has no 0.
    const auto *end = std::find(field, field + size, std::uint8_t{0});
    return trimText(std::string(field, end));
}

void setPaddedField(std::uint8_t *field, std::size_t size, const std::string &text)
{
    // Size must be at least 1. For example, size 19 and "INFUSION CHECK" (14 characters) give the
    // 14 characters, 4 blanks and a 0; a longer text is cut to 18 characters.
    std::memset(field, ' ', size - 1);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
    field[size - 1] = 0;
}

namespace autoseqlayout {

namespace {

constexpr std::size_t TitleField = 19;
constexpr std::size_t StepOffset = 38;
constexpr std::size_t PortOffset = 86;

std::size_t titleOffset(int n)
{
    // Any n other than 2 reads title 1, at byte 0.
    return n == 2 ? TitleField : 0;
}

} // namespace

std::string title(const std::uint8_t *record, int n)
{
    // Only 18 bytes are read, so a title whose ending 0 is missing still stops before the next
    // field.
    return trimmedField(record + titleOffset(n), TitleField - 1);
}

void setTitles(std::uint8_t *record, const std::string &title1, const std::string &title2)
{
    setPaddedField(record + titleOffset(1), TitleField, title1);
    setPaddedField(record + titleOffset(2), TitleField, title2);
}

std::string listText(const std::uint8_t *record)
{
    const std::string first = title(record, 1);
    const std::string second = title(record, 2);
    return (!first.empty() && !second.empty()) ? first + " - " + second : first + second;
}

std::uint16_t word(const std::uint8_t *record, int i)
{
    if (i < 0 || i >= StepWords)
        return 0;
    const std::size_t at = StepOffset + 2 * std::size_t(i);
    // The words are little-endian: the bytes 0x7E, 0x80 give 0x807E.
    return std::uint16_t(record[at] | (record[at + 1] << 8));
}

void setWord(std::uint8_t *record, int i, std::uint16_t value)
{
    if (i < 0 || i >= StepWords)
        return;
    const std::size_t at = StepOffset + 2 * std::size_t(i);
    record[at] = std::uint8_t(value & 0xFF);
    record[at + 1] = std::uint8_t(value >> 8);
}

std::uint16_t portWord(const std::uint8_t *record)
{
    return std::uint16_t(record[PortOffset] | (record[PortOffset + 1] << 8));
}

int testerPort(const std::uint8_t *record)
{
    const int w = portWord(record);
    // For example, the port word 19 gives port 3; 0, 16 or 23 give 0.
    return (w >= 17 && w <= 22) ? w - 16 : 0;
}

void setTesterPort(std::uint8_t *record, int port)
{
    // A port outside 1 to 6 is stored as 17, so it reads back as port 1.
    const std::uint16_t w = (port >= 1 && port <= 6) ? std::uint16_t(16 + port) : 17;
    record[PortOffset] = std::uint8_t(w & 0xFF);
    record[PortOffset + 1] = std::uint8_t(w >> 8);
}

} // namespace autoseqlayout
