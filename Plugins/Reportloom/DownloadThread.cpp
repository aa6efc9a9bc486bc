#include "Plugins/Reportloom/DownloadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/Progress.h"

#include <cstring>
#include <stdexcept>

namespace reportloom {

namespace {

constexpr char GetRecordsWords[] = "Get Records Command";

std::uint16_t identificationWord(const TtransferThread::IdentificationBlock &block, std::size_t offset)
{
    return static_cast<std::uint16_t>(block[offset] | (block[offset + 1] << 8));
}

} // namespace

Tmydlstruct::Tmydlstruct(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                         TcommSettings *settings, TdownloadCommStruct *downloadRequest, TfrmProgress *dialog)
    : TdialogCommModule(holder, mode, timeout, packetSize, settings, dialog), request(downloadRequest)
{
}

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread")
{
}

TdownloadThread::~TdownloadThread()
{
    WaitFor();
}

TdownloadCommStruct &TdownloadThread::request() const
{
    auto *download = dynamic_cast<TdownloadCommStruct *>(dialog->transferRequest());
    if (!download)
        throw std::invalid_argument("Invalid Arguments For TdownloadThread");
    return *download;
}

std::vector<TtransferCommand> TdownloadThread::commands()
{
    const int records = identificationWord(identification(), offsetof(KVI, recordCount));
    const int items = identificationWord(identification(), offsetof(KVI, itemCount));
    const bool anyItems = items > 0;
    return {
        {true, "", 50, [this, records](TDataCommClass &) { return checkRecordCount(records); }},
        {true, "Downloading Test Records", -1,
         [this, records](TDataCommClass &) {
             if (records > 0)
                 return 0;
             stepBox("There are no records to download.\nOperation cancelled.", "No Data");
             return -1;
         }},
        {true, "", -1, [this, records](TDataCommClass &dc) { return getRecords(dc, records); },
         TtransferBox{"Could not retrieve test records.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}},
        {true, "", 75, [this, items](TDataCommClass &) { return checkItemCount(items); }},
        {true, "Downloading Procedure Items", -1,
         [this, items](TDataCommClass &dc) { return items > 0 ? getItems(dc, items) : 0; },
         TtransferBox{"Could not retrieve procedure items.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}},
        {anyItems, "Downloading Master Instruction Table", 85,
         [this](TDataCommClass &dc) {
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

int TdownloadThread::checkRecordCount(int records)
{
    if (records <= MAX_TEST_RECORDS)
        return 0;
    stepBox("Number of test records out of range.\nOperation cancelled.", "Records out of range");
    return -1;
}

int TdownloadThread::checkItemCount(int items)
{
    if (items <= MAX_PROCEDURE_ITEMS)
        return 0;
    stepBox("Number of procedure items out of range.\nOperation cancelled.", "Procedure items out of range");
    return -1;
}

int TdownloadThread::getRecords(TDataCommClass &dataComm, int records)
{
    return getStep(dataComm, "GREC\r", request().recordImage.data(),
                   static_cast<std::uint32_t>(records * TEST_RECORD_BLOCKS), GetRecordsWords);
}

int TdownloadThread::getItems(TDataCommClass &dataComm, int items)
{
    const std::uint32_t blocks = static_cast<std::uint32_t>((items * sizeof(PR_DATA) + PacketSize - 1) / PacketSize);
    return getStep(dataComm, "GPDI\r", request().itemImage.data(), blocks, GetRecordsWords);
}

int TdownloadThread::getTable(TDataCommClass &dataComm, const char *command, std::vector<std::uint8_t> &image,
                              std::uint32_t blocks, bool &received)
{
    const int result = getStep(dataComm, command, image.data(), blocks, GetRecordsWords);
    received = result == 0;
    return result;
}

std::unique_ptr<TgenericCommmunicationsModule> TdownloadThread::createModule(VSIcommClass &holder,
                                                                             std::uint8_t mode,
                                                                             TcommSettings &settings)
{
    return std::make_unique<Tmydlstruct>(&holder, mode, TimeoutMs, PacketSize, &settings, &request(), dialog);
}

TcommSettings TdownloadThread::commSettings(const TcommStruct &transfer)
{
    return downloadCommSettings(transfer);
}

} // namespace reportloom
