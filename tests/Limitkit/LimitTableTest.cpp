// The limit tables' byte image: 22 little-endian words per table, five tables in table-type order.

#include "Components/Limitkit/LimitTable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LimitTable, EveryEntryLiesLittleEndianAtTwiceItsIndexAfterTheTablesBeforeIt)
{
    // Entry e of table t is at byte 44t + 2e, low byte first. Entry 21 of table 0 is at 42 and 43,
    // and entry 21 of table 4 is at 176 + 42 = 218 and 219.
    LimitTables tables{};
    tables[0].entry[0] = 20;
    tables[0].entry[21] = 0x1234;
    tables[1].entry[0] = 0xABCD;
    tables[4].entry[21] = 0xFFFE;
    const LimitTablesImage image = encodeLimitTables(tables);
    ASSERT_EQ(220u, image.size());
    EXPECT_EQ(20, image[0]);
    EXPECT_EQ(0, image[1]);
    EXPECT_EQ(0x34, image[42]);
    EXPECT_EQ(0x12, image[43]);
    EXPECT_EQ(0xCD, image[44]);
    EXPECT_EQ(0xAB, image[45]);
    EXPECT_EQ(0xFE, image[218]);
    EXPECT_EQ(0xFF, image[219]);

    // Decoding the encoded image gives back equal tables.
    LimitTables back{};
    decodeLimitTables(image.data(), image.size(), back);
    EXPECT_EQ(tables, back);
}

TEST(LimitTable, AShortImageSetsOnlyTheEntriesItReachesAndALongOneOnlyTheFirst220Bytes)
{
    LimitTables before{};
    for (L_TABLE &table : before)
        table.entry.fill(0x0505);

    struct Case {
        std::size_t size;
        std::size_t wholeEntries; // entries fully taken from the image
    } cases[] = {{0, 0}, {44, 22}, {219, 109}, {220, 110}, {221, 110}, {10000, 110}};
    for (const Case &c : cases) {
        const std::vector<std::uint8_t> bytes(c.size, 0x11);
        LimitTables tables = before;
        decodeLimitTables(bytes.data(), bytes.size(), tables);
        for (std::size_t i = 0; i < 110; ++i) {
            const std::uint16_t value = tables[i / 22].entry[i % 22];
            if (i < c.wholeEntries)
                EXPECT_EQ(0x1111, value) << c.size << " bytes, entry " << i;
            else if (i == c.wholeEntries && c.size % 2 == 1 && c.size < 220)
                EXPECT_EQ(0x0511, value) << c.size << " bytes: the odd byte is the low byte";
            else
                EXPECT_EQ(0x0505, value) << c.size << " bytes, entry " << i;
        }
    }
}
