#pragma once
// The report generator's download worker. After the handshake it reads the counts of the
// identification block and runs, in this order:
//
//   50  record count above 170: "Number of test records out of range.\nOperation cancelled."
//       "Downloading Test Records"; no records: "There are no records to download.\nOperation cancelled."
//       GREC  6 blocks per record         ("Could not retrieve test records." after a failure)
//   75  item count above 3072: "Number of procedure items out of range.\nOperation cancelled."
//       "Downloading Procedure Items"; no items: the transfer is complete
//       GPDI  one block per 6 items       ("Could not retrieve procedure items." after a failure)
//   85  "Downloading Master Instruction Table"       GUIN  174 blocks
//   95  "Downloading Proprietary Instruction Table"  GPRI  248 blocks
//
// Every step box is task-modal; the second box after a failed get is not shown after a cancel.
// The worker writes only into its request; nothing reaches the frame or a file before the transfer
// has completed.

#include "Plugins/Reportloom/RecordDownloadThread.h"
#include "Plugins/Reportloom/TdownloadCommStruct.h"

namespace reportloom {

// The download's link module: the request beside the progress dialog.
using Tmydlstruct = TrecordCommModule<TdownloadCommStruct>;

class TdownloadThread : public TrecordDownloadThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") when the dialog or the
    // host record is null. The thread is created suspended; the dialog's first showing starts it.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TdownloadThread() override;

    static constexpr std::uint32_t MasterTableBlocks = 174;
    static constexpr std::uint32_t ProprietaryTableBlocks = 248;

protected:
    std::vector<TtransferCommand> commands() override;
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override;

private:
    TdownloadCommStruct &request() const;
    int getRecords(TDataCommClass &dataComm, int records);
    int getItems(TDataCommClass &dataComm, int items);
    int getTable(TDataCommClass &dataComm, const char *command, std::vector<std::uint8_t> &image,
                 std::uint32_t blocks, bool &received);
};

} // namespace reportloom
