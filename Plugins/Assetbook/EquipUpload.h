#pragma once
// The upload of the equipment list: the request that carries the analyzer image and the thread that
// sends it with PEQR, the first and only command on the link (no handshake).

#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"
#include "Plugins/Assetbook/EquipImage.h"

namespace assetbook {

class TuploadCommStruct : public TcommStruct {
public:
    // Builds the image; throws std::length_error for a list longer than the image.
    explicit TuploadCommStruct(const std::vector<EQUIP_RECORD> &packed);
    void apply() override {}

    const std::vector<EQUIP_RECORD> *records;
    EquipmentImage image;
};

class TuploadThread : public TtransferThread {
public:
    static constexpr const char *InvalidArgumentsText = "Invalid Arguments For TuploadThread";
    // Created suspended; throws std::invalid_argument for a null record or dialog.
    TuploadThread(bool createSuspended, _hostInfoStruct *hostInfo, TfrmProgress *dialog);

protected:
    std::vector<TtransferCommand> commands() override;
    bool sendsHandshake() const override { return false; }

private:
    int putEquipmentImage(TDataCommClass &dataComm);
};

} // namespace assetbook
