#pragma once
// The transfer thread frame that every plug-in reuses with its own commands.
//
// One run of a transfer thread, as the progress dialog sees it:
//
//   "Initializing"            link settings from the request; an unknown link type ends here with
//                             "Invalid State!\nOperation Cancelled."
//   25 "Initiating Handshake" opens the link and sends GKVI; the 264-byte identification block that
//                             comes back stays readable by every later command (identification())
//   the plug-in's commands    for each selected command: its status text and bar position, then its
//                             step; the first step that fails ends the run
//   100 "Completed!"          link closed, request marked completed, host's connection holder
//                             released, dialog result 1
//
// Every failure ends the dialog with 2 and leaves the host's holder alone. Each step shows one box
// for its failure: the link's exceptions become fixed texts ("Timeout Error.\nOperation Canceled.",
// "Operation Cancelled." ...), a refused command "Could not establish communications with
// analyzer.\nOperation Canceled."; anything else that escapes a step ends the run with "An
// unspecified error occurred.\nOperation Cancelled.". A completed transfer only marks the request
// completed; the caller applies it on the GUI thread after the worker has ended
// (TfrmProgress::applyCompletedTransfer), so a worker never writes the caller's tables.
//
// A plug-in's thread derives from this frame (or from TuploadThread or TdownloadThread) and gives:
//
//   commands()          its command list, built after the handshake, so that what is selected may
//                       depend on the identification block. A step is usually putStep() or getStep()
//                       on the plug-in's own request and image, or any code that shows its own
//                       failure with stepBox() and gives -1.
//   afterFailure        of a command: a second box shown after the step's own failure box, with its
//                       own text, caption, icon and modality ("Could not retrieve Safety Limits."
//                       ("Comm Error")). When the user's Cancel ended the step, only the step's
//                       "Operation Cancelled." is shown; a Cancel after a failure of its own
//                       keeps the second box.
//   stepBoxModality()   kv::MB_SYSTEMMODAL by default; kv::MB_TASKMODAL for a transfer whose step
//                       boxes are task-modal.
//   openBoxModality()   the modality of the box of a failed opening without handshake; the step
//                       boxes' by default.
//   showsExceptionText() true for a transfer whose step boxes give an unforeseen exception's own
//                       text (caption "VCL Exception") in place of "Unknown Exception on ...".
//   handshakeProgress() the bar during "Initiating Handshake": 25 by default.
//   sendsHandshake()    false for a transfer whose own command is the first on the link: no
//                       "Initiating Handshake" step; a failed opening shows "Could not initialize
//                       connection.\nOperation Canceled.", an exception while opening "An
//                       unspecified error occurred.\nOperation Cancelled." (neither after Cancel
//                       when the opening fails or times out).
//   createModule(), commSettings()  only where the link module or the settings differ.
//
// For example, a download of one block whose failure adds a second box:
//
//   class TdownloadThread : public TtransferThread {
//       ...
//       unsigned stepBoxModality() const override { return kv::MB_TASKMODAL; }
//       std::vector<TtransferCommand> commands() override
//       {
//           return {{true, "Dowloading Safety Limits", 50,
//                    [this](TDataCommClass &dc) { return getStep(dc, "GLIM\r", block, 1, "Get Records Command"); },
//                    TtransferBox{"Could not retrieve Safety Limits.", "Comm Error",
//                                 kv::MB_ICONWARNING, kv::MB_TASKMODAL}}};
//       }
//   };

#include "Communications/TDataCommClass.h"
#include "Communications/TgenericCommmunicationsModule.h"
#include "Platform/MessageBox.h"
#include "Platform/TThread.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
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

// A message box of a transfer: OK button, no owner.
struct TtransferBox {
    std::string text;
    std::string caption;
    unsigned icon = kv::MB_ICONSTOP;
    unsigned modality = kv::MB_SYSTEMMODAL; // kv::MB_SYSTEMMODAL, kv::MB_TASKMODAL or kv::MB_APPLMODAL
};

// The box of a link exception raised while a command was exchanged, as every exchange with the
// analyzer shows it: each link exception's fixed text and caption; any other exception "Unknown
// Exception on " + commandWords (with ownText the exception's own text) captioned "VCL Exception";
// anything else the same unknown text captioned "Error".
TtransferBox linkFailureBox(const std::exception_ptr &error, const std::string &commandWords, bool ownText = false);

// One command of a transfer: runs when selected, after the status text and bar position are set
// (an empty status or a negative position leaves the dialog's as they are). The step gives 0, or
// -1 after it has shown its failure.
struct TtransferCommand {
    bool selected;
    std::string status;
    int progress;
    std::function<int(TDataCommClass &)> step;
    // Shown after the step's own failure box, unless the user's Cancel is what ended the step.
    std::optional<TtransferBox> afterFailure = std::nullopt;
};

class TtransferThread : public kv::TThread {
public:
    // Throws std::invalid_argument with invalidArgumentsText when the dialog or the host record is
    // null. The thread is created suspended; the dialog's first showing starts it.
    TtransferThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, const char *invalidArgumentsText);
    ~TtransferThread() override;

    // Opens the link and exchanges GKVI, keeping the identification block: 0, or -1 after a failure
    // it has shown.
    int handshake(TDataCommClass &dataComm);
    // The first phase of the handshake alone: opens the link; 0, or -1 after a failure it has shown
    // (none when the user has cancelled and the opening fails or times out).
    int openLink(TDataCommClass &dataComm);

    static constexpr std::uint32_t TimeoutMs = 2000;
    static constexpr std::uint32_t PacketSize = 264;
    using IdentificationBlock = std::array<std::uint8_t, PacketSize>;

    // The block the analyzer answered GKVI with; all zero until the handshake has received it.
    // Read it from the thread's own commands, or from the caller once the thread has ended.
    const IdentificationBlock &identification() const { return identification_; }

protected:
    void Execute() override;

    // The commands in the order they run; called once, after the handshake.
    virtual std::vector<TtransferCommand> commands() = 0;
    // The link module of this thread over the thread's own holder; by default one that reads the
    // dialog's cancel flag and moves its bar.
    virtual std::unique_ptr<TgenericCommmunicationsModule> createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                        TcommSettings &settings);
    // The link settings built from the request.
    virtual TcommSettings commSettings(const TcommStruct &request);
    // False for the few transfers that open the link and send their command without GKVI first.
    virtual bool sendsHandshake() const { return true; }
    // The modality of the step boxes of the handshake and of the commands.
    virtual unsigned stepBoxModality() const { return kv::MB_SYSTEMMODAL; }
    // The modality of the box of a failed opening of a transfer without handshake.
    virtual unsigned openBoxModality() const { return stepBoxModality(); }
    // Whether a step box names an unforeseen exception by its own text.
    virtual bool showsExceptionText() const { return false; }
    // Where the bar stands while the handshake runs.
    virtual int handshakeProgress() const { return 25; }

    // A put of blocks from image; commandWords name it in the message of an unknown failure
    // ("Put Data Command").
    int putStep(TDataCommClass &dataComm, const char *command, const void *image, std::uint32_t blocks,
                const char *commandWords);
    // A get of blocks into image, zero-filled first; commandWords as for putStep
    // ("Get Data Command").
    int getStep(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks,
                const char *commandWords);

    // A get whose every failure by exception, whatever its class (a cancel included), shows the one
    // text given, captioned "Error" ("Unknown Exception on Get Test Proc Command").
    int getStepWithOneHandler(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks,
                              const std::string &exceptionText);

    // Shows a box of a step: OK, no owner, the given icon, stepBoxModality().
    void stepBox(const std::string &text, const std::string &caption, unsigned icon = kv::MB_ICONSTOP) const;
    // Shows a box of the run around the link (a request it cannot serve, an unforeseen error):
    // stop icon, no owner, not system-modal.
    static void runFailure(const char *text);

    TfrmProgress *dialog;
    _hostInfoStruct *hostInfo;

private:
    bool run(TcommStruct &request);
    // Opens the link for a transfer without handshake; exceptions but a time-out after Cancel are
    // left to the run.
    int openLinkWithoutHandshake(TDataCommClass &dataComm);
    bool runCommand(TDataCommClass &dataComm, const TtransferCommand &command);
    // The exchange of a get: the image zero-filled, the command, the blocks; a refusal closes the
    // link and shows its box.
    int getBlocks(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks);
    // Runs body, turning each link exception into its message after closing the link.
    int guarded(TDataCommClass &dataComm, const char *commandWords, const std::function<int()> &body);
    // Keeps whether the failure of the running step is the user's Cancel.
    void noteFailure(const std::exception_ptr &error);

    IdentificationBlock identification_{};
    // Whether the running command's step failed because the user cancelled: known when the step
    // failed through putStep(), getStep() or getStepWithOneHandler(); else the cancel flag decides.
    std::optional<bool> failedByCancel_;
};
