#include "Plugins/Guardplan/SafetyTransfers.h"

#include "INSTR/Progress.h"

#include <cstring>
#include <stdexcept>

namespace guardplan {

TuploadCommStruct::TuploadCommStruct(const SafetyAutoTable *safetyAutos)
    : safetyAutos(safetyAutos)
{
    direction = 0;
}

TdownloadCommStruct::TdownloadCommStruct(SafetyAutoTable *safetyAutos)
    : safetyAutos(safetyAutos)
{
    direction = 1;
}

void TdownloadCommStruct::apply()
{
    if (safetyAutos)
        std::memcpy(safetyAutos->data(), received.data(), received.size());
}

TuploadThread::TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TuploadThread")
{
}

TuploadThread::~TuploadThread()
{
    WaitFor();
}

std::vector<TtransferCommand> TuploadThread::commands()
{
    auto *request = dynamic_cast<TuploadCommStruct *>(dialog->transferRequest());
    if (!request || !request->safetyAutos)
        throw std::logic_error("the upload has no safety autosequences");
    return {{true, "Putting Safety Data", 75, [this, request](TDataCommClass &dc) {
                 return putStep(dc, "PSAF\r", request->safetyAutos->data(), SafetyAutoCount,
                                "Put Safety Data Command");
             }}};
}

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread")
{
}

TdownloadThread::~TdownloadThread()
{
    WaitFor();
}

std::vector<TtransferCommand> TdownloadThread::commands()
{
    auto *request = dynamic_cast<TdownloadCommStruct *>(dialog->transferRequest());
    if (!request)
        throw std::logic_error("the download has no receive area");
    return {{true, "Getting Safety Data", 75, [this, request](TDataCommClass &dc) {
                 return getStep(dc, "GSAF\r", request->received.data(), SafetyAutoCount, "Get SAFETY Data Command");
             }}};
}

} // namespace guardplan
