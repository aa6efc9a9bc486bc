#include "Plugins/Cardioplan/EcgTransfers.h"

#include "INSTR/Progress.h"

#include <cstring>
#include <stdexcept>

namespace cardioplan {

TuploadCommStruct::TuploadCommStruct(const EcgAutoTable *table)
    : table(table)
{
    direction = 0;
}

TdownloadCommStruct::TdownloadCommStruct(EcgAutoTable *table)
    : table(table)
{
    direction = 1;
}

void TdownloadCommStruct::apply()
{
    if (table)
        std::memcpy(table->data(), received.data(), received.size());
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
    if (!request || !request->table)
        throw std::logic_error("the upload has no sequence table");
    return {{true, "Putting ECG Data", 75, [this, request](TDataCommClass &dc) {
                 return putStep(dc, "PECG\r", request->table->data(), EcgImageBlocks, "Put ECG Data Command");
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
    return {{true, "Getting ECG Data", 75, [this, request](TDataCommClass &dc) {
                 return getStep(dc, "GECG\r", request->received.data(), EcgImageBlocks, "Get ECG Data Command");
             }}};
}

} // namespace cardioplan
