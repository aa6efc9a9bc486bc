#pragma once
// One standard's safety limit table and the five of them that make the limits file and the
// analyzer's limits block.
//
// An L_TABLE is 22 unsigned 16-bit values, little-endian, no padding: entry i lies at byte 2i.
// Entry 0 is the insulation resistance line 1 + line 2 to ground, entry 1 the insulation resistance
// applied part to ground, entry 2 the protective earth resistance, entries 3 to 21 leakage
// currents. Megohm entries hold tenths of a megohm, milliohm and microampere entries whole units.

#include <array>
#include <cstddef>
#include <cstdint>

using TLimitTableType = std::uint8_t; // 0 IEC60601, 1 AAMI-ES1, 2 VDE0751, 3 IEC62353, 4 IEC61010
using TLimitType = std::uint8_t;      // entry of the table, 0 to 21
using TUnitType = std::uint8_t;       // one of the units below

enum LimitTableTypes : TLimitTableType { ltIEC60601 = 0, ltAAMI = 1, ltVDE0751 = 2, ltIEC62353 = 3, ltIEC61010 = 4 };
enum LimitUnits : TUnitType { utMegohm = 0, utMilliohm = 1, utMicroamp = 2 };

struct L_TABLE {
    static constexpr std::size_t EntryCount = 22;
    std::array<std::uint16_t, EntryCount> entry{};
    bool operator==(const L_TABLE &) const = default;
};

inline constexpr std::size_t LimitTableBytes = 44;
inline constexpr std::size_t LimitTableCount = 5;
inline constexpr std::size_t LimitTablesBytes = LimitTableCount * LimitTableBytes; // 220

// The five tables in table-type order.
using LimitTables = std::array<L_TABLE, LimitTableCount>;
// Their byte image, as the limits file and the first 220 bytes of the limits block hold it.
using LimitTablesImage = std::array<std::uint8_t, LimitTablesBytes>;

LimitTablesImage encodeLimitTables(const LimitTables &tables);
// Overwrites the tables from the start of bytes: at most 220 bytes are taken; entries beyond a
// shorter image keep their values (an odd last byte sets the low byte of its entry only).
void decodeLimitTables(const std::uint8_t *bytes, std::size_t size, LimitTables &tables);
