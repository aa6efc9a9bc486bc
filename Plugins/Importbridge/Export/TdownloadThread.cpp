#include "Plugins/Importbridge/Export/TdownloadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/Progress.h"

#include <cstring>
#include <stdexcept>

namespace importbridge {

namespace {

constexpr char GetRecordsWords[] = "Get Records Command";

std::uint16_t identificationWord(const TtransferThread::IdentificationBlock &block, std::size_t offset)
{
    return static_cast<std::uint16_t>(block[offset] | (block[offset + 1] << 8));
}

TtransferBox commError(const char *text)
{
    return TtransferBox{text, "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL};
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
    TdownloadCommStruct &download = request();
    return {
        {true, "", 50, [this, records](TDataCommClass &) { return checkRecordCount(records); }},
        {true, "Downloading Test Records", -1,
         [this, records](TDataCommClass &) {
             if (records > 0)
                 return 0;
             stepBox("There are no records to download.\nOperation cancelled.", "No Data", kv::MB_ICONWARNING);
             return -1;
         }},
        {true, "", -1,
         [this, records, &download](TDataCommClass &dc) {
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
             if (items == 0)
                 return 0;
             const auto blocks = static_cast<std::uint32_t>((items * sizeof(PR_DATA) + PacketSize - 1) / PacketSize);
             return getStep(dc, "GPDI\r", download.itemImage.data(), blocks, GetRecordsWords);
         },
         commError("Could not retrieve procedure items.")},
        {items > 0, "Downloading Master Instruction Table", 85,
         [this, &download](TDataCommClass &dc) {
             return getStep(dc, "GUIN\r", download.masterImage.data(), MasterTableBlocks, GetRecordsWords);
         }},
        {items > 0, "Downloading Proprietary Instruction Table", 95,
         [this, &download](TDataCommClass &dc) {
             if (getStep(dc, "GPRI\r", download.proprietaryImage.data(), ProprietaryTableBlocks, GetRecordsWords) != 0)
                 return -1;
             download.itemsReceived = true;
             return 0;
         }},
        {true, "", -1,
         [this, &download](TDataCommClass &) {
             std::memcpy(&download.kvi, identification().data(), sizeof(KVI));
             return 0;
         }},
    };
}

int TdownloadThread::checkRecordCount(int records)
{
    if (records <= MAX_TEST_RECORDS)
        return 0;
    stepBox("Number of test records out of range.\nOperation cancelled.", "Records out of range", kv::MB_ICONWARNING);
    return -1;
}

int TdownloadThread::checkItemCount(int items)
{
    if (items <= MAX_PROCEDURE_ITEMS)
        return 0;
    stepBox("Number of procedure items out of range.\nOperation cancelled.", "Procedure items out of range",
            kv::MB_ICONWARNING);
    return -1;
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

} // namespace importbridge
