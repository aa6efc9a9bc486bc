#pragma once
// The transfers of a tester's two images, the test table and the autosequences, on the transfer
// thread frame (INSTR/TransferThread.h), with the commands and texts of a TesterInstrument:
//
//   download                                           upload
//   "Initializing"                                     "Initializing"
//    0 "Initiating Handshake"       GKVI  1 block       0 "Initiating Handshake"  GKVI
//   25 "Dowloading <table>"         get table           "Uploading <table>" 25    put table
//   75 "Dowloading <autosequences>" get autosequences   "Uploading <...>" 75      put autosequences
//   "Completed!" 100                                   "Completed!" 100
//
// A download's step boxes are task-modal and a failed get adds its "Could not retrieve ..." box; an
// upload's step boxes are system-modal. The request carries both images; the caller reads them only
// after the progress dialog ended with 1.

#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"
#include "Plugins/Perfuvaplan/TesterInstrument.h"

#include <cstdint>
#include <vector>

class TtesterCommStruct : public TcommStruct {
public:
    // Both images sized to whole blocks of their commands, filled with 0xFF.
    TtesterCommStruct(const TesterCommand &tableCommand, const TesterCommand &autoSeqCommand);

    // The caller takes the images itself once the dialog has returned.
    void apply() override {}

    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> autoSeqs;
};

class TtesterDownloadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") when the dialog or the
    // host record is null. Created suspended; the dialog's first showing starts it.
    TtesterDownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const TesterInstrument &instrument);

protected:
    std::vector<TtransferCommand> commands() override;
    unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
    int handshakeProgress() const override { return 0; }

private:
    TtransferCommand getCommand(const TesterCommand &command, std::vector<std::uint8_t> &image, int progress,
                                const std::string &failure);

    const TesterInstrument &instrument;
};

class TtesterUploadThread : public TtransferThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") as the download does.
    TtesterUploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const TesterInstrument &instrument);

protected:
    std::vector<TtransferCommand> commands() override;
    int handshakeProgress() const override { return 0; }

private:
    TtransferCommand putCommand(const TesterCommand &command, const std::vector<std::uint8_t> &image, int progress);

    const TesterInstrument &instrument;
};
