#pragma once
// The download worker: the transfer thread frame with the instruction, autosequence and test
// procedure gets of the request's transferFlags, in this order:
//
//   1 "Getting Instructions"     25  GUIN  174 blocks
//   4 "Getting Autosequences"    50  GASQ   27 blocks
//   2 "Getting Test Procedures"  75  GTSP  500 blocks
//
// Each part that arrives whole is marked received in the request; the caller's tables change only
// when the caller applies the completed transfer on the GUI thread.

#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TransferThread.h"

// The download's link module: the request beside the progress dialog.
class Tmydlstruct : public TdialogCommModule {
public:
    Tmydlstruct(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                TcommSettings *settings, TdownloadCommStruct *request, TfrmProgress *dialog);

protected:
    TdownloadCommStruct *request;
};

class TdownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") when the dialog or the
    // host record is null. Without createSuspended the thread starts at once.
    TdownloadThread(bool createSuspended, TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TdownloadThread() override;

    int getInstructions(TDataCommClass &dataComm);
    int getAutosequences(TDataCommClass &dataComm);
    int getTestProcedures(TDataCommClass &dataComm);

protected:
    std::vector<TtransferCommand> commands() override;
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override;
    TcommSettings commSettings(const TcommStruct &request) override;

    TdownloadCommStruct *downloadRequest() const;

private:
    int getPart(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks, std::uint8_t part);
};
