#pragma once
// The limits editor's transfers: after the handshake one command moves one 264-byte block, the five
// tables in table-type order (220 bytes) and 44 bytes that the analyzer keeps to itself.
//
//   upload    50 "Uploading Safety Limits"   PLIM  the tables, then 44 bytes 0xFF
//   download  50 "Dowloading Safety Limits"  GLIM  bytes 0 to 219 taken, the rest ignored;
//             its boxes are task-modal, and a failed GLIM adds "Could not retrieve Safety Limits."
//
// The download lands in its request; the caller's tables take it on the GUI thread once the
// transfer has completed (apply()), never while the worker runs.

#include "Components/Limitkit/LimitTable.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"

#include <array>
#include <cstdint>

namespace limitplan {

using LimitsBlock = std::array<std::uint8_t, TtransferThread::PacketSize>;

// The block an upload sends: the tables' bytes, then 0xFF to the end.
LimitsBlock buildLimitsBlock(const LimitTables &tables);

class TuploadCommStruct : public TcommStruct {
public:
    // The block is built here, on the caller's thread, from the tables as they are now.
    explicit TuploadCommStruct(const LimitTables &tables);
    void apply() override {}

    LimitsBlock block{};
};

class TdownloadCommStruct : public TcommStruct {
public:
    // tables receive bytes 0 to 219 of the block once the transfer has completed.
    explicit TdownloadCommStruct(LimitTables *tables);
    void apply() override;

    LimitTables *tables;
    LimitsBlock block{};
};

class TuploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") when the dialog or the host
    // record is null. Created suspended; the dialog's first showing starts it.
    TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TuploadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
    int putLimits(TDataCommClass &dataComm);
};

class TdownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") as the upload does.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TdownloadThread() override;

protected:
    std::vector<TtransferCommand> commands() override;
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
    int getLimits(TDataCommClass &dataComm);
};

} // namespace limitplan
