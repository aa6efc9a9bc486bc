#pragma once
// The transfer thread frame that every plug-in reuses with its own commands: it builds the link
// settings from the request, creates the link module and the packet layer, opens the link and
// exchanges the handshake GKVI, runs the selected commands in their fixed order, reports each step
// in the progress dialog, turns every link failure into one fixed message, and ends the dialog by
// setting its result (1 completed, 2 failed or cancelled).
//
// A plug-in's own thread derives from this frame (or from TuploadThread or TdownloadThread) and
// overrides commands() with its list: each command is a status text, a bar position and a step
// built with putStep() or getStep() on the plug-in's own request and image. The link module, the
// settings and the handshake have defaults (createModule, commSettings, sendsHandshake) that a
// plug-in overrides only where its Part differs. A completed transfer only marks the request
// completed; the caller applies it on the GUI thread (TfrmProgress::applyCompletedTransfer).

#include "Communications/TDataCommClass.h"
#include "Communications/TgenericCommmunicationsModule.h"
#include "Platform/TThread.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _hostInfoStruct;
class TcommStruct;
class TfrmProgress;

// The link module of a transfer thread: its cancel test is the progress dialog's cancel flag and
// its progress hook moves the dialog's bar.
class TdialogCommModule : public TgenericCommmunicationsModule {
public:
    TdialogCommModule(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout, std::uint32_t packetSize,
                      TcommSettings *settings, TfrmProgress *dialog);
    bool isCancelled() override;
    void setProgress(int percent) override;

protected:
    TfrmProgress *dialog;
};

// One command of a transfer: runs when selected, after the status text and bar position are set.
// The step gives 0, or -1 after it has shown its failure.
struct TtransferCommand {
    bool selected;
    std::string status;
    int progress;
    std::function<int(TDataCommClass &)> step;
};

class TtransferThread : public kv::TThread {
public:
    // Throws std::invalid_argument with invalidArgumentsText when the dialog or the host record is
    // null. The thread is created suspended; the dialog's first showing starts it.
    TtransferThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const char *invalidArgumentsText);
    ~TtransferThread() override;

    // Opens the link and exchanges GKVI: 0, or -1 after a failure it has shown.
    int handshake(TDataCommClass &dataComm);
    // The first phase of the handshake alone: opens the link; 0, or -1 after a failure it has shown
    // (none when the user has cancelled and the opening fails or times out).
    int openLink(TDataCommClass &dataComm);

    static constexpr std::uint32_t TimeoutMs = 2000;
    static constexpr std::uint32_t PacketSize = 264;

protected:
    void Execute() override;

    // The commands in the order they run.
    virtual std::vector<TtransferCommand> commands() = 0;
    // The link module of this thread over the thread's own holder; by default one that reads the
    // dialog's cancel flag and moves its bar.
    virtual std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                        TcommSettings &settings);
    // The link settings built from the request.
    virtual TcommSettings commSettings(const TcommStruct &request);
    // False for the few transfers that open the link and send their command without GKVI first.
    virtual bool sendsHandshake() const { return true; }

    // A put of blocks from image; commandWords name it in the message of an unknown failure
    // ("Put Data Command").
    int putStep(TDataCommClass &dataComm, const char *command, const void *image, std::uint32_t blocks,
                const char *commandWords);
    // A get of blocks into image, zero-filled first; commandWords as for putStep
    // ("Get Data Command").
    int getStep(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks,
                const char *commandWords);

    // Shows a failure of the link: stop icon, system-modal, no owner.
    static void failure(const char *text, const char *caption);
    // Shows a failure of the run around the link (a request it cannot serve, an unforeseen error):
    // stop icon, no owner, not system-modal.
    static void runFailure(const char *text);

    TfrmProgress *dialog;
    _hostInfoStruct *hostInfo;

private:
    bool run(TcommStruct &request);
    // Runs body, turning each link exception into its message after closing the link.
    int guarded(TDataCommClass &dataComm, const char *commandWords, const std::function<int()> &body);
};
