/*
 * Builds the download's command list from the counts in the identification block. Each entry
 * carries a run flag, a progress text, a progress position, a step and an optional failure box.
 * Every step writes only into the request. The record, item and table images fill in order. The
 * last step copies the identification block into the request, so the counts travel with the data
 * they describe.
 */
#include "Plugins/Reportloom/DownloadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/Progress.h"

#include <cstring>

namespace reportloom {

namespace {

constexpr char GetRecordsWords[] = "Get Records Command";

} // namespace

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TrecordDownloadThread(dialog, hostInfo, kv::MB_ICONSTOP)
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
    // The counts are read once, when the list is built, and copied into each lambda.
    const int records = identifiedRecords();
    const int items = identifiedItems();
    // With no items, both table steps have a false run flag, and the item step returns 0 without
    // sending GPDI.
    const bool anyItems = items > 0;
    return {
        {true, "", 50, [this, records](TDataCommClass &) { return checkRecordCount(records); }},
        {true, "Downloading Test Records", -1, [this, records](TDataCommClass &) { return checkAnyRecords(records); }},
        {true, "", -1, [this, records](TDataCommClass &dc) { return getRecords(dc, records); },
         TtransferBox{"Could not retrieve test records.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}},
        {true, "", 75, [this, items](TDataCommClass &) { return checkItemCount(items); }},
        {true, "Downloading Procedure Items", -1,
         [this, items](TDataCommClass &dc) { return items > 0 ? getItems(dc, items) : 0; },
         TtransferBox{"Could not retrieve procedure items.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}},
        {anyItems, "Downloading Master Instruction Table", 85,
         [this](TDataCommClass &dc) {
             // received becomes true only when the get returned 0; any other result leaves it
             // false.
             return getTable(dc, "GUIN\r", request().masterImage, MasterTableBlocks, request().masterReceived);
         }},
        {anyItems, "Downloading Proprietary Instruction Table", 95,
         [this](TDataCommClass &dc) {
             return getTable(dc, "GPRI\r", request().proprietaryImage, ProprietaryTableBlocks,
                             request().proprietaryReceived);
         }},
        // The counts that the list uses come with the records, in the same completed transfer.
        {true, "", -1,
         [this](TDataCommClass &) {
             std::memcpy(&request().kvi, identification().data(), sizeof(KVI));
             return 0;
         }},
    };
}

int TdownloadThread::getRecords(TDataCommClass &dataComm, int records)
{
    // The block count is records × TEST_RECORD_BLOCKS, computed as int before the cast.
    return getStep(dataComm, "GREC\r", request().recordImage.data(),
                   static_cast<std::uint32_t>(records * TEST_RECORD_BLOCKS), GetRecordsWords);
}

int TdownloadThread::getItems(TDataCommClass &dataComm, int items)
{
    // The block count for items comes from itemBlocks rather than from a fixed multiplier.
    return getStep(dataComm, "GPDI\r", request().itemImage.data(), itemBlocks(items), GetRecordsWords);
}

int TdownloadThread::getTable(TDataCommClass &dataComm, const char *command, std::vector<std::uint8_t> &image,
                              std::uint32_t blocks, bool &received)
{
    // Every get, including the table gets, passes the same words, GetRecordsWords.
    const int result = getStep(dataComm, command, image.data(), blocks, GetRecordsWords);
    received = result == 0;
    return result;
}

std::unique_ptr<TgenericCommmunicationsModule> TdownloadThread::createModule(VSIcommClass &holder,
                                                                             std::uint8_t mode,
                                                                             TcommSettings &settings)
{
    // The module is built for TdownloadCommStruct, the same type that request() reads back.
    return moduleFor<TdownloadCommStruct>(holder, mode, settings);
}

} // namespace reportloom
