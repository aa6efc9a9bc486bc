#include "Plugins/Perfuvaplan/TesterTransfers.h"

#include "INSTR/Progress.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::size_t blockBytes(const TesterCommand &command)
{
    return std::size_t(command.blocks) * TtransferThread::PacketSize;
}

TtesterCommStruct *testerRequest(TfrmProgress *dialog)
{
    return dynamic_cast<TtesterCommStruct *>(dialog->transferRequest());
}

} // namespace

TtesterCommStruct::TtesterCommStruct(const TesterCommand &tableCommand, const TesterCommand &autoSeqCommand)
    : table(blockBytes(tableCommand), 0xFF)
    , autoSeqs(blockBytes(autoSeqCommand), 0xFF)
{
}

TtesterDownloadThread::TtesterDownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo,
                                             const TesterInstrument &tester)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread")
    , instrument(tester)
{
}

std::vector<TtransferCommand> TtesterDownloadThread::commands()
{
    TtesterCommStruct *request = testerRequest(dialog);
    if (!request)
        throw std::logic_error("tester download without its request");
    return {getCommand(instrument.getTable, request->table, 25, instrument.tableRetrieveFailure),
            getCommand(instrument.getAutoSeqs, request->autoSeqs, 75, instrument.autoSeqRetrieveFailure)};
}

TtransferCommand TtesterDownloadThread::getCommand(const TesterCommand &command, std::vector<std::uint8_t> &image,
                                                   int progress, const std::string &failure)
{
    // A download moves the bar first and then names the step, so the status is set inside the step.
    return {true, std::string(), progress,
            [this, &command, &image](TDataCommClass &dataComm) {
                dialog->postOperation(command.status);
                if (image.size() < blockBytes(command))
                    image.resize(blockBytes(command));
                return getStep(dataComm, (command.letters + "\r").c_str(), image.data(), command.blocks,
                               "Get Records Command");
            },
            TtransferBox{failure, "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}};
}

TtesterUploadThread::TtesterUploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo,
                                         const TesterInstrument &tester)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TuploadThread")
    , instrument(tester)
{
}

std::vector<TtransferCommand> TtesterUploadThread::commands()
{
    TtesterCommStruct *request = testerRequest(dialog);
    if (!request)
        throw std::logic_error("tester upload without its request");
    return {putCommand(instrument.putTable, request->table, 25),
            putCommand(instrument.putAutoSeqs, request->autoSeqs, 75)};
}

TtransferCommand TtesterUploadThread::putCommand(const TesterCommand &command, const std::vector<std::uint8_t> &image,
                                                 int progress)
{
    return {true, command.status, progress, [this, &command, &image](TDataCommClass &dataComm) {
                // The image is whole blocks; a shorter one is sent padded with 0xFF.
                std::vector<std::uint8_t> blocks(blockBytes(command), 0xFF);
                std::copy_n(image.begin(), std::min(image.size(), blocks.size()), blocks.begin());
                return putStep(dataComm, (command.letters + "\r").c_str(), blocks.data(), command.blocks,
                               "Put Data Command");
            }};
}
