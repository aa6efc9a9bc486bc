#include "Plugins/Assetbook/EquipUpload.h"

#include "INSTR/Progress.h"

namespace assetbook {

TuploadCommStruct::TuploadCommStruct(const std::vector<EQUIP_RECORD> &packed)
    : records(&packed), image(buildEquipmentImage(packed))
{
    direction = 0;
}

TuploadThread::TuploadThread(bool, _hostInfoStruct *hostInfo, TfrmProgress *dialog)
    : TtransferThread(dialog, hostInfo, InvalidArgumentsText)
{
}

std::vector<TtransferCommand> TuploadThread::commands()
{
    return {{true, "Putting Equipment Records", 50, [this](TDataCommClass &dc) { return putEquipmentImage(dc); }}};
}

int TuploadThread::putEquipmentImage(TDataCommClass &dataComm)
{
    const auto *request = static_cast<const TuploadCommStruct *>(dialog->transferRequest());
    return putStep(dataComm, "PEQR\r", request->image.data(), EquipImageBlocks, "Put Data Command");
}

} // namespace assetbook
