/*
 * Turns the five limit tables into their 220-byte image and back, each entry as its low byte, then
 * its high byte, one table after another in array order.
 */
#include "Components/Limitkit/LimitTable.h"

#include <algorithm>

LimitTablesImage encodeLimitTables(const LimitTables &tables)
{
    LimitTablesImage image{};
    std::size_t at = 0;
    for (const L_TABLE &table : tables) {
        for (std::uint16_t value : table.entry) {
            image[at++] = static_cast<std::uint8_t>(value & 0xFF);
            image[at++] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    return image;
}

void decodeLimitTables(const std::uint8_t *bytes, std::size_t size, LimitTables &tables)
{
    const std::size_t taken = std::min(size, LimitTablesBytes);
    for (std::size_t at = 0; at < taken; ++at) {
        // Byte 47 lies in table 1 (47 / 44) at entry 1 ((47 % 44) / 2); being odd, it sets that
        // entry's high byte.
        std::uint16_t &value = tables[at / LimitTableBytes].entry[(at % LimitTableBytes) / 2];
        if (at % 2 == 0)
            value = static_cast<std::uint16_t>((value & 0xFF00) | bytes[at]);
        else
            value = static_cast<std::uint16_t>((value & 0x00FF) | (bytes[at] << 8));
    }
}
