/*
 * Gives the upload worker its commands for the transfer thread frame. After the frame's handshake,
 * each selected put sends one image of the dialog's upload request under its own command. The puts
 * run in the order commands() lists them. Each step fetches the request again through the dialog,
 * and the link module is given the same request.
 */
#include "INSTR/UploadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/Progress.h"

Tmyulstruct::Tmyulstruct(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                         TcommSettings *settings, TuploadCommStruct *uploadRequest, TfrmProgress *dialog)
    : TdialogCommModule(holder, mode, timeout, packetSize, settings, dialog), request(uploadRequest)
{
}

TuploadThread::TuploadThread(bool createSuspended, TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TuploadThread")
{
    // Otherwise the frame leaves the thread suspended until the dialog's first showing starts it.
    if (!createSuspended)
        Start();
}

TuploadThread::~TuploadThread()
{
    // Blocks until Execute has returned, so no step is still running while the object is torn
    // down.
    WaitFor();
}

TuploadCommStruct *TuploadThread::uploadRequest() const
{
    // Null when the dialog's request is of another kind. In that case commands() selects nothing,
    // so the puts, which use the result without a check, never run.
    return dynamic_cast<TuploadCommStruct *>(dialog->transferRequest());
}

std::vector<TtransferCommand> TuploadThread::commands()
{
    // With flags TransferInstructions | TransferTestProcedures, the instruction put runs at 25 and
    // the test procedure put at 75, and the autosequence put is skipped.
    const std::uint8_t flags = uploadRequest() ? uploadRequest()->transferFlags : 0;
    return {
        {(flags & TransferInstructions) != 0, "Putting Instructions", 25,
         [this](TDataCommClass &dc) { return putInstructions(dc); }},
        {(flags & TransferAutosequences) != 0, "Putting Autosequences", 50,
         [this](TDataCommClass &dc) { return putAutosequences(dc); }},
        {(flags & TransferTestProcedures) != 0, "Putting Test Procedures", 75,
         [this](TDataCommClass &dc) { return putTestProcedures(dc); }},
    };
}

std::unique_ptr<TgenericCommmunicationsModule> TuploadThread::createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                           TcommSettings &settings)
{
    return std::make_unique<Tmyulstruct>(&holder, mode, TimeoutMs, PacketSize, &settings, uploadRequest(), dialog);
}

TcommSettings TuploadThread::commSettings(const TcommStruct &request)
{
    return uploadCommSettings(request);
}

int TuploadThread::putInstructions(TDataCommClass &dataComm)
{
    return putStep(dataComm, "PUIN\r", uploadRequest()->instructionImage.data(), InstructionImageBlocks,
                   "Put Data Command");
}

int TuploadThread::putAutosequences(TDataCommClass &dataComm)
{
    return putStep(dataComm, "PASQ\r", uploadRequest()->autosequenceImage.data(), AutosequenceImageBlocks,
                   "Put Data Command");
}

int TuploadThread::putTestProcedures(TDataCommClass &dataComm)
{
    return putStep(dataComm, "PTSP\r", uploadRequest()->testProcedureImage.data(), TestProcedureImageBlocks,
                   "Put Data Command");
}
