/*
 * Builds the ECG sequences of a fresh analyzer: six 88-byte records, 528 bytes in all, 0xFF
 * outside the fields set.
 */
#include "tools/kv480sim/EcgImage.h"

#include <cstring>

namespace kvsim {

std::vector<uint8_t> ecgDefaultSequences()
{
    constexpr size_t recordSize = 88;
    std::vector<uint8_t> records(6 * recordSize, 0xFF);
    for (size_t i = 0; i < 6; ++i) {
        uint8_t *record = records.data() + i * recordSize;
        std::memcpy(record, "(unused)          ", 18); // title line 1, blank-padded
        // Each title line is 18 bytes followed by its own NUL, at offsets 18 and 37.
        record[18] = 0;
        std::memset(record + 19, ' ', 18); // title line 2
        record[37] = 0;
        record[38] = 0; // step 1 = 0: no steps
        record[39] = 0;
    }
    return records;
}

} // namespace kvsim
