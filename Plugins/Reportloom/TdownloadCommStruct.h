#pragma once
// The report generator's download request: the link choice of every transfer request and the
// buffers the worker receives into, each zero-filled first. The frame takes them over only after a
// completed transfer (TReportloomFrame::BtnDownloadClick); a failed or cancelled download leaves the
// frame's records, counts and files as they were.

#include "INSTR/TcommStruct.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <cstdint>
#include <vector>

namespace reportloom {

class TdownloadCommStruct : public TcommStruct {
public:
    TdownloadCommStruct();

    // Nothing to write into the frame from here: the frame reads the buffers once the dialog has
    // ended with a completed transfer.
    void apply() override {}

    KVI kvi{};
    std::vector<std::uint8_t> recordImage;      // 170 x 1584 bytes
    std::vector<std::uint8_t> itemImage;        // 3072 x 44 bytes
    std::vector<std::uint8_t> masterImage;      // 1044 x 44 bytes
    std::vector<std::uint8_t> proprietaryImage; // 1488 x 44 bytes
    // Which instruction tables arrived: only those are written to their files.
    bool masterReceived = false;
    bool proprietaryReceived = false;

    // The records and items as received, by the identification block's counts.
    std::vector<TEST_REC> records() const;
    std::vector<PR_DATA> items() const;
};

} // namespace reportloom
