#include "INSTR/DownloadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/Progress.h"

Tmydlstruct::Tmydlstruct(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                         TcommSettings *settings, TdownloadCommStruct *downloadRequest, TfrmProgress *dialog)
    : TdialogCommModule(holder, mode, timeout, packetSize, settings, dialog), request(downloadRequest)
{
}

TdownloadThread::TdownloadThread(bool createSuspended, TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread")
{
    if (!createSuspended)
        Start();
}

TdownloadThread::~TdownloadThread()
{
    WaitFor();
}

TdownloadCommStruct *TdownloadThread::downloadRequest() const
{
    return dynamic_cast<TdownloadCommStruct *>(dialog->transferRequest());
}

std::vector<TtransferCommand> TdownloadThread::commands()
{
    const std::uint8_t flags = downloadRequest() ? downloadRequest()->transferFlags : 0;
    return {
        {(flags & TransferInstructions) != 0, "Getting Instructions", 25,
         [this](TDataCommClass &dc) { return getInstructions(dc); }},
        {(flags & TransferAutosequences) != 0, "Getting Autosequences", 50,
         [this](TDataCommClass &dc) { return getAutosequences(dc); }},
        {(flags & TransferTestProcedures) != 0, "Getting Test Procedures", 75,
         [this](TDataCommClass &dc) { return getTestProcedures(dc); }},
    };
}

std::unique_ptr<TgenericCommmunicationsModule> TdownloadThread::createModule(VSIcommClass &holder,
                                                                             std::uint8_t mode,
                                                                             TcommSettings &settings)
{
    return std::make_unique<Tmydlstruct>(&holder, mode, TimeoutMs, PacketSize, &settings, downloadRequest(), dialog);
}

TcommSettings TdownloadThread::commSettings(const TcommStruct &request)
{
    return downloadCommSettings(request);
}

int TdownloadThread::getPart(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks,
                             std::uint8_t part)
{
    const int result = getStep(dataComm, command, image, blocks, "Get Data Command");
    if (result == 0)
        downloadRequest()->markReceived(part);
    return result;
}

int TdownloadThread::getInstructions(TDataCommClass &dataComm)
{
    return getPart(dataComm, "GUIN\r", downloadRequest()->instructionImage.data(), InstructionImageBlocks,
                   TransferInstructions);
}

int TdownloadThread::getAutosequences(TDataCommClass &dataComm)
{
    return getPart(dataComm, "GASQ\r", downloadRequest()->autosequenceImage.data(), AutosequenceImageBlocks,
                   TransferAutosequences);
}

int TdownloadThread::getTestProcedures(TDataCommClass &dataComm)
{
    return getPart(dataComm, "GTSP\r", downloadRequest()->testProcedureImage.data(), TestProcedureImageBlocks,
                   TransferTestProcedures);
}
