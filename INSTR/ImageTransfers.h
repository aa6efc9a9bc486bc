#pragma once
// The transfer of one table that is a whole number of 264-byte blocks on the wire, record after
// record, moved by one command after the handshake (the safety autosequences with PSAF and GSAF, the
// ECG sequences with PECG and GECG):
//
//   "Initializing", 25 "Initiating Handshake" GKVI, 75 <status> <command> <blocks>, "Completed!" 100
//
// An upload sends straight from the caller's table. A download lands in the request's receive area;
// the table takes it only on the GUI thread after a completed transfer (apply()), so a failed or
// cancelled download leaves it as it was. A plug-in derives its own requests and threads from these,
// under the names it gives them, and supplies the command and the modality of the step boxes.

#include "INSTR/Progress.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

// What a transfer of a table sends and shows.
struct TimageCommand {
    const char *command;      // four letters and a carriage return: "PECG\r"
    const char *status;       // the progress dialog's text while it runs: "Putting ECG Data"
    const char *commandWords; // names the command in the box of an unknown failure: "Put ECG Data Command"
};

template <typename Table> class TimageUploadCommStruct : public TcommStruct {
public:
    static_assert(sizeof(Table) % TtransferThread::PacketSize == 0, "the table is whole blocks");

    explicit TimageUploadCommStruct(const Table *table)
        : table(table)
    {
        direction = 0;
    }
    void apply() override {}

    const Table *table;
};

template <typename Table> class TimageDownloadCommStruct : public TcommStruct {
public:
    static_assert(sizeof(Table) % TtransferThread::PacketSize == 0, "the table is whole blocks");

    explicit TimageDownloadCommStruct(Table *table)
        : table(table)
    {
        direction = 1;
    }
    // Copies the receive area over the table.
    void apply() override
    {
        if (table)
            std::memcpy(table->data(), received.data(), received.size());
    }

    Table *table;
    std::array<std::uint8_t, sizeof(Table)> received{};
};

template <typename Table> class TimageUploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument(invalidArgumentsText) for a null dialog or host.
    TimageUploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const char *invalidArgumentsText,
                       TimageCommand put, unsigned boxModality)
        : TtransferThread(dialog, hostInfo, invalidArgumentsText)
        , put_(put)
        , boxModality_(boxModality)
    {
    }
    ~TimageUploadThread() override { WaitFor(); }

protected:
    std::vector<TtransferCommand> commands() override
    {
        auto *request = dynamic_cast<TimageUploadCommStruct<Table> *>(dialog->transferRequest());
        if (!request || !request->table)
            throw std::logic_error("the upload has no table");
        return {{true, put_.status, 75, [this, request](TDataCommClass &dc) {
                     return putStep(dc, put_.command, request->table->data(), Blocks, put_.commandWords);
                 }}};
    }
    unsigned stepBoxModality() const override { return boxModality_; }

private:
    static constexpr std::uint32_t Blocks = sizeof(Table) / PacketSize;
    TimageCommand put_;
    unsigned boxModality_;
};

template <typename Table> class TimageDownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument(invalidArgumentsText) for a null dialog or host.
    TimageDownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const char *invalidArgumentsText,
                         TimageCommand get, unsigned boxModality)
        : TtransferThread(dialog, hostInfo, invalidArgumentsText)
        , get_(get)
        , boxModality_(boxModality)
    {
    }
    ~TimageDownloadThread() override { WaitFor(); }

protected:
    std::vector<TtransferCommand> commands() override
    {
        auto *request = dynamic_cast<TimageDownloadCommStruct<Table> *>(dialog->transferRequest());
        if (!request)
            throw std::logic_error("the download has no receive area");
        return {{true, get_.status, 75, [this, request](TDataCommClass &dc) {
                     return getStep(dc, get_.command, request->received.data(), Blocks, get_.commandWords);
                 }}};
    }
    unsigned stepBoxModality() const override { return boxModality_; }

private:
    static constexpr std::uint32_t Blocks = sizeof(Table) / PacketSize;
    TimageCommand get_;
    unsigned boxModality_;
};
