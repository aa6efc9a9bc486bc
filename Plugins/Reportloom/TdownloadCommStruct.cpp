/*
 * Sizes each receive buffer for the largest table it can hold, zero-filled, and turns the record
 * and item buffers back into typed arrays, trimmed to the counts the identification block reports.
 */
#include "Plugins/Reportloom/TdownloadCommStruct.h"

#include <algorithm>
#include <cstring>

namespace reportloom {

TdownloadCommStruct::TdownloadCommStruct()
    : recordImage(sizeof(TEST_REC) * MAX_TEST_RECORDS, 0), itemImage(sizeof(PR_DATA) * MAX_PROCEDURE_ITEMS, 0),
      masterImage(INSTRUCTION_RECORD_SIZE * MASTER_INSTRUCTION_RECORDS, 0),
      proprietaryImage(INSTRUCTION_RECORD_SIZE * PROPRIETARY_INSTRUCTION_RECORDS, 0)
{
}

std::vector<TEST_REC> TdownloadCommStruct::records() const
{
    // A count above the table maximum, say 200 records, is capped at 170, so the copy never reads
    // past the buffer.
    std::vector<TEST_REC> received(std::min<int>(kvi.recordCount, MAX_TEST_RECORDS));
    if (!received.empty())
        std::memcpy(received.data(), recordImage.data(), received.size() * sizeof(TEST_REC));
    return received;
}

std::vector<PR_DATA> TdownloadCommStruct::items() const
{
    std::vector<PR_DATA> received(std::min<int>(kvi.itemCount, MAX_PROCEDURE_ITEMS));
    if (!received.empty())
        std::memcpy(received.data(), itemImage.data(), received.size() * sizeof(PR_DATA));
    return received;
}

} // namespace reportloom
