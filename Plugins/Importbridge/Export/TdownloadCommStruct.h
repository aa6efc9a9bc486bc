#pragma once
// The export's download request: the link choice of every transfer request, the caller's three
// buffers (records, procedure items, identification block) and the images the worker receives
// into. apply() runs on the GUI thread after a completed transfer and only then fills the caller's
// buffers, so a failed or cancelled download leaves them as they were.

#include "INSTR/TcommStruct.h"
#include "Plugins/Importbridge/Export/ExportBuffers.h"

#include <cstdint>
#include <vector>

namespace importbridge {

class TdownloadCommStruct : public TcommStruct {
public:
    // The caller's buffers: room for 170 records and 3072 items, and one identification block.
    // tables, when given, receives the three tables too.
    TdownloadCommStruct(TEST_REC *records, PR_DATA *items, KVI *identification, ExportBuffers *tables = nullptr);

    void apply() override;

    // Worker side: each image is zero-filled before its command.
    KVI kvi{};
    std::vector<std::uint8_t> recordImage;         // 170 x 1584
    std::vector<std::uint8_t> itemImage;           // 3072 x 44
    std::vector<std::uint8_t> testProcedureImage;  // 500 x 264
    std::vector<std::uint8_t> masterImage;         // 1044 x 44
    std::vector<std::uint8_t> proprietaryImage;    // 1488 x 44
    bool itemsReceived = false; // with the items came both instruction tables

private:
    TEST_REC *records_;
    PR_DATA *items_;
    KVI *identification_;
    ExportBuffers *tables_;
};

} // namespace importbridge
