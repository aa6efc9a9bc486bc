/*
 * Lists the download's transfer steps for the base record-download thread. In order, they are the
 * record count checks, the records, the test procedure titles, the item count check, the items,
 * the two instruction tables, and finally the identification block. Each step receives into an
 * image of the request, which apply() later copies out on the GUI thread. The counts are read
 * once, when commands() is called, and captured by value.
 */
#include "Plugins/Importbridge/Export/TdownloadThread.h"

#include "INSTR/Progress.h"

#include <cstring>

namespace importbridge {

namespace {

constexpr char GetRecordsWords[] = "Get Records Command";

// Builds a task-modal warning box with the given text, used as a step's failure message.
TtransferBox commError(const char *text)
{
    return TtransferBox{text, "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL};
}

} // namespace

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TrecordDownloadThread(dialog, hostInfo, kv::MB_ICONWARNING)
{
}

TdownloadThread::~TdownloadThread()
{
    // The worker runs this class's commands: it ends before they go.
    WaitFor();
}

TdownloadCommStruct &TdownloadThread::request() const
{
    return requestAs<TdownloadCommStruct>();
}

std::vector<TtransferCommand> TdownloadThread::commands()
{
    // The counts are taken once here; the lambdas keep these copies and do not read them again.
    const int records = identifiedRecords();
    const int items = identifiedItems();
    // The steps capture this request by reference, so it must outlive the worker; the destructor's
    // WaitFor() and the export's release order keep that true.
    TdownloadCommStruct &download = request();
    return {
        {true, "", 50, [this, records](TDataCommClass &) { return checkRecordCount(records); }},
        {true, "Downloading Test Records", -1, [this, records](TDataCommClass &) { return checkAnyRecords(records); }},
        {true, "", -1,
         [this, records, &download](TDataCommClass &dc) {
             // The block count is records times TEST_RECORD_BLOCKS, narrowed to 32 bits, so only
             // the identified records are fetched into the zero-filled image.
             return getStep(dc, "GREC\r", download.recordImage.data(),
                            static_cast<std::uint32_t>(records * TEST_RECORD_BLOCKS), GetRecordsWords);
         },
         commError("Could not retrieve test records.")},
        {true, "Downloading Test Procedure Titles", 75,
         [this, &download](TDataCommClass &dc) {
             return getStepWithOneHandler(dc, "GTSP\r", download.testProcedureImage.data(), TestProcedureBlocks,
                                          "Unknown Exception on Get Test Proc Command");
         },
         commError("Could not retrieve test procedures.")},
        {true, "", -1, [this, items](TDataCommClass &) { return checkItemCount(items); }},
        {true, "Downloading Procedure Items", -1,
         [this, items, &download](TDataCommClass &dc) {
             // With no items the GPDI command is not sent and the step still succeeds, so
             // itemsReceived stays false and apply() keeps the caller's earlier items.
             if (items == 0)
                 return 0;
             return getStep(dc, "GPDI\r", download.itemImage.data(), itemBlocks(items), GetRecordsWords);
         },
         commError("Could not retrieve procedure items.")},
        {items > 0, "Downloading Master Instruction Table", 85,
         [this, &download](TDataCommClass &dc) {
             // This step and the next carry items > 0 where every other step carries true; success
             // here alone does not set itemsReceived.
             return getStep(dc, "GUIN\r", download.masterImage.data(), MasterTableBlocks, GetRecordsWords);
         }},
        {items > 0, "Downloading Proprietary Instruction Table", 95,
         [this, &download](TDataCommClass &dc) {
             // Any non-zero result becomes -1. itemsReceived is set only after this last table
             // arrives, so apply() copies the items and both tables together or none of them.
             if (getStep(dc, "GPRI\r", download.proprietaryImage.data(), ProprietaryTableBlocks, GetRecordsWords) != 0)
                 return -1;
             download.itemsReceived = true;
             return 0;
         }},
        {true, "", -1,
         [this, &download](TDataCommClass &) {
             // The identification block is copied into the request as the final step.
             std::memcpy(&download.kvi, identification().data(), sizeof(KVI));
             return 0;
         }},
    };
}

std::unique_ptr<TgenericCommmunicationsModule> TdownloadThread::createModule(VSIcommClass &holder,
                                                                             std::uint8_t mode,
                                                                             TcommSettings &settings)
{
    return moduleFor<TdownloadCommStruct>(holder, mode, settings);
}

} // namespace importbridge
