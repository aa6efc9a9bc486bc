#pragma once
// What the two downloads of the analyzer's test records share - the report generator's and the
// data import plug-in's export: the counts the identification block announces and their limits,
// the blocks the items take, and the task-modal boxes of both.
//
//   record count above 170   "Number of test records out of range.\nOperation cancelled."
//                            ("Records out of range")
//   no records               "There are no records to download.\nOperation cancelled." ("No Data")
//   item count above 3072    "Number of procedure items out of range.\nOperation cancelled."
//                            ("Procedure items out of range")
//
// Each download gives its own command list and link module.

#include "INSTR/TransferThread.h"

#include "INSTR/Progress.h"

#include <memory>
#include <stdexcept>

// The link module of a download of records: the request beside the progress dialog.
template <typename Request> class TrecordCommModule : public TdialogCommModule {
public:
    TrecordCommModule(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                      TcommSettings *settings, Request *downloadRequest, TfrmProgress *dialog)
        : TdialogCommModule(holder, mode, timeout, packetSize, settings, dialog), request(downloadRequest)
    {
    }

protected:
    Request *request;
};

class TrecordDownloadThread : public TtransferThread {
protected:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") when the dialog or the
    // host record is null. countBoxIcon: the icon of the three boxes above.
    TrecordDownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, unsigned countBoxIcon);

    // The counts of the identification block received by the handshake.
    int identifiedRecords() const;
    int identifiedItems() const;

    // Steps that end the transfer with their box: 0 to go on, -1 after the box.
    int checkRecordCount(int records);
    int checkAnyRecords(int records);
    int checkItemCount(int items);

    // The 264-byte blocks that hold the items, the last one partly filled.
    static std::uint32_t itemBlocks(int items);

    TcommSettings commSettings(const TcommStruct &request) override;

    // The dialog's request as the download's own kind; std::invalid_argument when it is another.
    template <typename Request> Request &requestAs() const
    {
        auto *download = dynamic_cast<Request *>(dialog->transferRequest());
        if (!download)
            throw std::invalid_argument("Invalid Arguments For TdownloadThread");
        return *download;
    }
    // The link module over the thread's holder, carrying the request.
    template <typename Request>
    std::unique_ptr<TgenericCommmunicationsModule> moduleFor(VSIcommClass &holder, std::uint8_t mode,
                                                             TcommSettings &settings)
    {
        return std::make_unique<TrecordCommModule<Request>>(&holder, mode, TimeoutMs, PacketSize, &settings,
                                                            &requestAs<Request>(), dialog);
    }
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }

private:
    unsigned countBoxIcon_;
};
