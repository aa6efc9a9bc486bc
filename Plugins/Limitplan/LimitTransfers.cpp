#include "Plugins/Limitplan/LimitTransfers.h"

#include "INSTR/Progress.h"

#include <algorithm>
#include <stdexcept>

namespace limitplan {

namespace {

template <typename Request> Request &requestOf(TfrmProgress *dialog, const char *invalidArgumentsText)
{
    auto *request = dynamic_cast<Request *>(dialog->transferRequest());
    if (!request)
        throw std::invalid_argument(invalidArgumentsText);
    return *request;
}

} // namespace

LimitsBlock buildLimitsBlock(const LimitTables &tables)
{
    LimitsBlock block;
    block.fill(0xFF);
    const LimitTablesImage image = encodeLimitTables(tables);
    std::copy(image.begin(), image.end(), block.begin());
    return block;
}

TuploadCommStruct::TuploadCommStruct(const LimitTables &tables) : block(buildLimitsBlock(tables))
{
    direction = 0;
}

TdownloadCommStruct::TdownloadCommStruct(LimitTables *receiving) : tables(receiving)
{
    direction = 1;
}

void TdownloadCommStruct::apply()
{
    if (tables)
        decodeLimitTables(block.data(), LimitTablesBytes, *tables);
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
    return {{true, "Uploading Safety Limits", 50, [this](TDataCommClass &dc) { return putLimits(dc); }}};
}

int TuploadThread::putLimits(TDataCommClass &dataComm)
{
    auto &request = requestOf<TuploadCommStruct>(dialog, "Invalid Arguments For TuploadThread");
    return putStep(dataComm, "PLIM\r", request.block.data(), 1, "Put Data Command");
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
    return {{true, "Dowloading Safety Limits", 50, [this](TDataCommClass &dc) { return getLimits(dc); },
             TtransferBox{"Could not retrieve Safety Limits.", "Comm Error", kv::MB_ICONWARNING, kv::MB_TASKMODAL}}};
}

int TdownloadThread::getLimits(TDataCommClass &dataComm)
{
    auto &request = requestOf<TdownloadCommStruct>(dialog, "Invalid Arguments For TdownloadThread");
    return getStep(dataComm, "GLIM\r", request.block.data(), 1, "Get Records Command");
}

} // namespace limitplan
