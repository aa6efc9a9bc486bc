/*
 * Holds the worker's receive images, each sized to its fixed maximum and zero-filled. apply()
 * copies them whole into the caller's buffers and skips any null pointer.
 */
#include "Plugins/Importbridge/Export/TdownloadCommStruct.h"

#include <algorithm>
#include <cstring>

namespace importbridge {

TdownloadCommStruct::TdownloadCommStruct(TEST_REC *records, PR_DATA *items, KVI *identification,
                                         ExportBuffers *tables)
    : recordImage(sizeof(TEST_REC) * MAX_TEST_RECORDS, 0), itemImage(sizeof(PR_DATA) * MAX_PROCEDURE_ITEMS, 0),
      testProcedureImage(TEST_PROCEDURE_IMAGE, 0), masterImage(MASTER_TABLE_IMAGE, 0),
      proprietaryImage(PROPRIETARY_TABLE_IMAGE, 0), records_(records), items_(items), identification_(identification),
      tables_(tables)
{
    linkType = 0;
}

void TdownloadCommStruct::apply()
{
    // The whole image is copied, so records must have room for MAX_TEST_RECORDS records, not just
    // the downloaded count.
    if (records_)
        std::memcpy(records_, recordImage.data(), recordImage.size());
    // Without items the earlier items stay, as no GPDI was sent.
    if (items_ && itemsReceived)
        std::memcpy(items_, itemImage.data(), itemImage.size());
    if (identification_)
        std::memcpy(identification_, &kvi, sizeof kvi);
    if (tables_) {
        tables_->testProcedures = testProcedureImage;
        // The tables are empty when no items came; the export reads an empty master table as the
        // sign to skip both table files.
        tables_->masterTable = itemsReceived ? masterImage : std::vector<std::uint8_t>();
        tables_->proprietaryTable = itemsReceived ? proprietaryImage : std::vector<std::uint8_t>();
    }
}

} // namespace importbridge
