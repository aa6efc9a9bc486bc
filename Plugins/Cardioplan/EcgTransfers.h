#pragma once
// Moving the six ECG sequences to and from the analyzer as one image of 528 bytes, two blocks of
// 264, record n at byte 88 x (n - 1). The requests and threads ride on the instrument link's transfer
// frame (INSTR/TransferThread.h):
//
//   upload    "Initializing", 25 "Initiating Handshake" GKVI, 75 "Putting ECG Data" PECG 2 blocks
//   download  "Initializing", 25 "Initiating Handshake" GKVI, 75 "Getting ECG Data" GECG 2 blocks
//
// Step boxes are task-modal. An upload sends straight from the sequence table. A download lands in
// the request's receive area; the table takes it only on the GUI thread after a completed transfer
// (apply()), so a failed or cancelled download leaves it as it was. The names are Cardioplan's own,
// apart from those of the shared link.

#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"
#include "Plugins/Cardioplan/EcgAutoRecord.h"

#include <array>

namespace cardioplan {

using EcgAutoTable = std::array<_ECG_AUTO, EcgAutoCount>;
inline constexpr std::size_t EcgImageSize = EcgAutoCount * sizeof(_ECG_AUTO); // 528
inline constexpr std::uint32_t EcgImageBlocks = 2;
static_assert(EcgImageSize == EcgImageBlocks * TtransferThread::PacketSize);

class TuploadCommStruct : public TcommStruct {
public:
    explicit TuploadCommStruct(const EcgAutoTable *table);
    void apply() override {}

    const EcgAutoTable *table;
};

class TdownloadCommStruct : public TcommStruct {
public:
    explicit TdownloadCommStruct(EcgAutoTable *table);
    // Copies the 528 received bytes over the sequence table.
    void apply() override;

    EcgAutoTable *table;
    std::array<std::uint8_t, EcgImageSize> received{};
};

class TuploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") for a null dialog or host.
    TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TuploadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
};

class TdownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") for a null dialog or host.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TdownloadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
};

} // namespace cardioplan
