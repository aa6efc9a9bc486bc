#pragma once
// Moving the 24 safety autosequences to and from the analyzer: PSAF and GSAF, 24 blocks of 264 bytes,
// block n being record n unchanged. The requests and threads ride on the instrument link's transfer
// frame (INSTR/TransferThread.h):
//
//   upload    "Initializing", 25 "Initiating Handshake" GKVI, 75 "Putting Safety Data" PSAF 24 blocks
//   download  "Initializing", 25 "Initiating Handshake" GKVI, 75 "Getting Safety Data" GSAF 24 blocks
//
// Step boxes are system-modal. A download lands in the request's receive area; the records take it
// only on the GUI thread after a completed transfer (apply()), so a failed or cancelled download leaves
// them as they were. The names are Guardplan's own, apart from those of the shared link.

#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"
#include "Plugins/Guardplan/SafetyAutoRecord.h"

#include <array>

namespace guardplan {

using SafetyAutoTable = std::array<_SAFETY_AUTO, SafetyAutoCount>;
inline constexpr std::size_t SafetyImageSize = SafetyAutoCount * sizeof(_SAFETY_AUTO); // 6,336

class TuploadCommStruct : public TcommStruct {
public:
    explicit TuploadCommStruct(const SafetyAutoTable *safetyAutos);
    void apply() override {}

    const SafetyAutoTable *safetyAutos;
};

class TdownloadCommStruct : public TcommStruct {
public:
    explicit TdownloadCommStruct(SafetyAutoTable *safetyAutos);
    // Copies the receive area over the 24 records.
    void apply() override;

    SafetyAutoTable *safetyAutos;
    std::array<std::uint8_t, SafetyImageSize> received{};
};

class TuploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") for a null dialog or host.
    TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TuploadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
};

class TdownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") for a null dialog or host.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TdownloadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
};

} // namespace guardplan
