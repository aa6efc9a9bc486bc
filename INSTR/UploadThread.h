#pragma once
// The upload worker: the transfer thread frame with the instruction, autosequence and test
// procedure puts of the request's transferFlags, in this order:
//
//   1 "Putting Instructions"     25  PUIN  174 blocks
//   4 "Putting Autosequences"    50  PASQ   27 blocks
//   2 "Putting Test Procedures"  75  PTSP  500 blocks

#include "INSTR/TransferThread.h"
#include "INSTR/TuploadCommStruct.h"

// The upload's link module: the request beside the progress dialog.
class Tmyulstruct : public TdialogCommModule {
public:
    Tmyulstruct(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                TcommSettings *settings, TuploadCommStruct *request, TfrmProgress *dialog);

protected:
    TuploadCommStruct *request;
};

class TuploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") when the dialog or the
    // host record is null. Without createSuspended the thread starts at once.
    TuploadThread(bool createSuspended, TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TuploadThread() override;

    int putInstructions(TDataCommClass &dataComm);
    int putAutosequences(TDataCommClass &dataComm);
    int putTestProcedures(TDataCommClass &dataComm);

protected:
    std::vector<TtransferCommand> commands() override;
    std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                TcommSettings &settings) override;
    TcommSettings commSettings(const TcommStruct &request) override;

    // The request this thread uploads; null when the dialog carries another kind.
    TuploadCommStruct *uploadRequest() const;
};
