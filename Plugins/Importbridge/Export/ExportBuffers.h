#pragma once
// What the Export handler downloads before it writes a MUP file: the identification block, the
// records and procedure items, and the three tables that name the records' procedures and steps.
// The buffers are filled on the GUI thread once the transfer has completed, never before.

#include "Plugins/Reportloom/TestRecords.h"

#include <cstdint>
#include <vector>

namespace importbridge {

constexpr std::size_t TEST_PROCEDURE_IMAGE = 132000;        // GTSP: 500 blocks
constexpr std::size_t MASTER_TABLE_IMAGE = 45936;           // GUIN: 174 blocks
constexpr std::size_t PROPRIETARY_TABLE_IMAGE = 65472;      // GPRI: 248 blocks

struct ExportBuffers {
    KVI kvi{};
    std::vector<TEST_REC> records = std::vector<TEST_REC>(MAX_TEST_RECORDS);      // 269,280 bytes
    std::vector<PR_DATA> items = std::vector<PR_DATA>(MAX_PROCEDURE_ITEMS);       // 135,168 bytes
    std::vector<std::uint8_t> testProcedures;   // as received, empty before a completed download
    std::vector<std::uint8_t> masterTable;      // empty when no items came (none asked for)
    std::vector<std::uint8_t> proprietaryTable;

    // The counts of the identification block, as far as the buffers reach.
    int recordCount() const;
    int itemCount() const;
};

} // namespace importbridge
