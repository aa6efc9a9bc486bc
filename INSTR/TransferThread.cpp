/*
 * Runs a transfer with the analyzer on a worker thread behind a progress dialog. Execute() takes
 * the request from the dialog and always posts a modal result. run() builds the link settings,
 * opens the link with or without the GKVI handshake, runs each selected command in turn, and on
 * success closes the link and marks the request completed. Steps report failure with a message box
 * and a -1 result: guarded() turns exceptions into a box chosen by linkFailureBox(), and
 * failedByCancel_ records whether the user's Cancel caused the failure, so that runCommand() can
 * hold back a second box.
 */
#include "INSTR/TransferThread.h"

#include "Communications/TcommSettings.h"
#include "Communications/VSIcommClass.h"
#include "INSTR/LinkKinds.h"
#include "INSTR/Progress.h"
#include "INSTR/TcommStruct.h"
#include "Platform/HostRecords.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

constexpr const char *CommandFailedText = "Could not establish communications with analyzer.\nOperation Canceled.";
constexpr const char *InitializeFailedText = "Could not initialize connection.\nOperation Canceled.";
constexpr const char *TimeoutText = "Timeout Error.\nOperation Canceled.";
constexpr const char *UnspecifiedErrorText = "An unspecified error occurred.\nOperation Cancelled.";

} // namespace

TdialogCommModule::TdialogCommModule(VSIcommClass *holder, std::uint8_t mode, std::uint32_t timeout,
                                     std::uint32_t packetSize, TcommSettings *settings, TfrmProgress *progress)
    : TgenericCommmunicationsModule(holder, mode, timeout, packetSize, settings, false), dialog(progress)
{
}

bool TdialogCommModule::isCancelled()
{
    // Without a dialog the module is never cancelled.
    return dialog && dialog->isCancelled();
}

void TdialogCommModule::setProgress(int percent)
{
    if (dialog)
        dialog->postProgress(percent);
}

TtransferThread::TtransferThread(TfrmProgress *progress, _hostInfoStruct *host, const char *invalidArgumentsText)
    : dialog(progress), hostInfo(host)
{
    // Other members dereference dialog and hostInfo without checking, so both are required here.
    if (!dialog || !hostInfo)
        throw std::invalid_argument(invalidArgumentsText);
}

TtransferThread::~TtransferThread()
{
    // Blocks until the worker has finished, so it cannot outlive the members it uses.
    WaitFor();
}

void TtransferThread::stepBox(const std::string &text, const std::string &caption, unsigned icon) const
{
    kv::messageBox(text, caption, kv::MB_OK | icon | stepBoxModality());
}

void TtransferThread::runFailure(const char *text)
{
    kv::messageBox(text, "Error", kv::MB_OK | kv::MB_ICONSTOP);
}

void TtransferThread::Execute()
{
    TcommStruct *request = dialog->transferRequest();
    // Whatever happens, the dialog gets its result: a worker that ends without one would leave the
    // caller in the modal loop for good.
    bool completed = false;
    try {
        // A null request counts as a failure and ends in mrCancel without a box.
        completed = request && run(*request);
    } catch (...) {
        runFailure(UnspecifiedErrorText);
    }
    dialog->postModalResult(completed ? kv::mrOk : kv::mrCancel);
}

bool TtransferThread::run(TcommStruct &request)
{
    VSIcommClass holder;
    TcommSettings settings = commSettings(request);
    dialog->postOperation("Initializing");

    const auto kind = linkKindOfType(request.linkType);
    if (!kind) {
        runFailure("Invalid State!\nOperation Cancelled.");
        // Besides showing the box, the dialog is marked cancelled; Execute() then posts mrCancel.
        dialog->setCancelled();
        return false;
    }

    // Declared in this order so that the packet layer (which closes the link) goes first, then the
    // module, then the holder.
    std::unique_ptr<TgenericCommmunicationsModule> module = createModule(holder, kind->moduleMode, settings);
    std::unique_ptr<TDataCommClass> dataComm = std::make_unique<TDataCommClass>(
        &holder, kind->moduleMode, TimeoutMs, PacketSize, &settings, module.get(), false);

    try {
        if (sendsHandshake()) {
            dialog->postProgress(handshakeProgress());
            dialog->postOperation("Initiating Handshake");
            // handshake() and openLinkWithoutHandshake() show their own boxes and close the link
            // where needed, so run() just stops.
            if (handshake(*dataComm) != 0)
                return false;
        } else if (openLinkWithoutHandshake(*dataComm) != 0) {
            return false;
        }
        // Commands run in list order; unselected ones are skipped, and the first one that fails
        // ends the run.
        for (const TtransferCommand &command : commands())
            if (command.selected && !runCommand(*dataComm, command))
                return false;
        dialog->postOperation("Completed!");
        dialog->postProgress(100);
        dataComm->close();
        request.markCompleted();
        // The host's comm holder is released only after a complete run.
        if (hostInfo->commHolder)
            hostInfo->commHolder->release();
        return true;
    } catch (...) {
        // Anything a step lets escape, and any exception from close() after the commands, ends
        // here with the unspecified-error box, and the request is left unmarked.
        runFailure(UnspecifiedErrorText);
        return false;
    }
}

std::unique_ptr<TgenericCommmunicationsModule> TtransferThread::createModule(VSIcommClass &holder, std::uint8_t mode,
                                                                             TcommSettings &settings)
{
    // The module shares the progress dialog, so the link's progress and cancellation go through
    // it.
    return std::make_unique<TdialogCommModule>(&holder, mode, TimeoutMs, PacketSize, &settings, dialog);
}

TcommSettings TtransferThread::commSettings(const TcommStruct &request)
{
    TcommSettings settings{};
    buildCommSettings(settings, request.linkType, request.comPort, request.ipAddress);
    return settings;
}

int TtransferThread::handshake(TDataCommClass &dataComm)
{
    if (openLink(dataComm) != 0)
        return -1;
    // Received into a buffer of its own, so that a failed exchange leaves no half block for the
    // commands to read.
    IdentificationBlock received{};
    const int result = guarded(dataComm, "Handshake Command", [&] {
        // The handshake asks for one block with the five characters "GKVI" followed by a CR.
        if (dataComm.getData("GKVI\r", 5, received.data(), 1) != 0) {
            dataComm.close();
            stepBox(CommandFailedText, "Error");
            return -1;
        }
        return 0;
    });
    // identification_ stays unchanged when the exchange fails.
    if (result == 0)
        identification_ = received;
    return result;
}

int TtransferThread::openLinkWithoutHandshake(TDataCommClass &dataComm)
{
    try {
        // Only a timeout is handled here; other exceptions reach run(), which shows the
        // unspecified error.
        if (dataComm.initialize() == 0)
            return 0;
    } catch (const TcommTimeoutException &) {
        // A connection the user has given up on times out later, long after the dialog has gone:
        // as in the handshake, that is no error to show. Every other exception is left to the run.
        if (dialog->isCancelled())
            return -1;
        throw;
    }
    // A non-zero initialize() result gets its box unless the user cancelled, using
    // openBoxModality() instead of stepBoxModality().
    if (!dialog->isCancelled())
        kv::messageBox(InitializeFailedText, "Error", kv::MB_OK | kv::MB_ICONSTOP | openBoxModality());
    return -1;
}

bool TtransferThread::runCommand(TDataCommClass &dataComm, const TtransferCommand &command)
{
    if (!command.status.empty())
        dialog->postOperation(command.status);
    // A negative progress leaves the bar where it is.
    if (command.progress >= 0)
        dialog->postProgress(command.progress);
    // Cleared so that only this step's failure can set it; a step that fails without setting it
    // falls back to the dialog's Cancel state below.
    failedByCancel_.reset();
    if (command.step(dataComm) == 0)
        return true;
    // When the user's Cancel ended the step, its "Operation Cancelled." says all there is to say. A
    // Cancel that came only after the step had failed otherwise (a key pressed while the step's box
    // was coming) does not take the failure's own second box away.
    const bool byCancel = failedByCancel_.value_or(dialog->isCancelled());
    if (command.afterFailure && !byCancel) {
        const TtransferBox &box = *command.afterFailure;
        kv::messageBox(box.text, box.caption, kv::MB_OK | box.icon | box.modality);
    }
    return false;
}

int TtransferThread::openLink(TDataCommClass &dataComm)
{
    try {
        if (dataComm.initialize() != 0) {
            // After a Cancel, a failed initialize or a timeout shows no box; any other exception
            // shows its box even then, captioned Exception.
            if (!dialog->isCancelled())
                stepBox(InitializeFailedText, "Error");
            return -1;
        }
    } catch (const TcommTimeoutException &) {
        if (!dialog->isCancelled())
            stepBox(TimeoutText, "Error");
        return -1;
    } catch (...) {
        stepBox(InitializeFailedText, "Exception");
        return -1;
    }
    return 0;
}

int TtransferThread::putStep(TDataCommClass &dataComm, const char *command, const void *image, std::uint32_t blocks,
                             const char *commandWords)
{
    return guarded(dataComm, commandWords, [&] {
        char text[6] = {};
        // At most 5 characters go into a zeroed 6-byte buffer, so the text stays NUL-terminated
        // even when the command is longer.
        std::strncpy(text, command, 5);
        if (dataComm.putData(text, 5, image, blocks) != 0) {
            // A non-zero result is a link failure, not a Cancel.
            failedByCancel_ = false;
            dataComm.close();
            stepBox(CommandFailedText, "Error");
            return -1;
        }
        return 0;
    });
}

int TtransferThread::getStep(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks,
                             const char *commandWords)
{
    // getBlocks runs inside guarded(), so its exceptions become boxes chosen by linkFailureBox().
    return guarded(dataComm, commandWords, [&] { return getBlocks(dataComm, command, image, blocks); });
}

int TtransferThread::getStepWithOneHandler(TDataCommClass &dataComm, const char *command, void *image,
                                           std::uint32_t blocks, const std::string &exceptionText)
{
    try {
        return getBlocks(dataComm, command, image, blocks);
    } catch (...) {
        // Any exception gets the caller's single text with the caption Error, unlike guarded(),
        // which picks the box by exception type.
        noteFailure(std::current_exception());
    }
    try {
        dataComm.close();
    } catch (...) {
        // As in guarded(): the link is being given up.
    }
    stepBox(exceptionText, "Error");
    return -1;
}

int TtransferThread::getBlocks(TDataCommClass &dataComm, const char *command, void *image, std::uint32_t blocks)
{
    char text[6] = {};
    std::strncpy(text, command, 5);
    // image must hold blocks x PacketSize bytes; zeroing it first leaves zeros wherever getData
    // writes nothing.
    std::memset(image, 0, static_cast<std::size_t>(blocks) * PacketSize);
    if (dataComm.getData(text, 5, image, blocks) != 0) {
        failedByCancel_ = false;
        dataComm.close();
        stepBox(CommandFailedText, "Error");
        return -1;
    }
    return 0;
}

int TtransferThread::guarded(TDataCommClass &dataComm, const char *commandWords, const std::function<int()> &body)
{
    TtransferBox box;
    try {
        return body();
    } catch (...) {
        noteFailure(std::current_exception());
        // The box is built inside the handler, where current_exception() is the exception being
        // handled.
        box = linkFailureBox(std::current_exception(), commandWords, showsExceptionText());
    }
    try {
        dataComm.close();
    } catch (...) {
        // The link is being given up; a failing close adds nothing the message does not say.
    }
    stepBox(box.text, box.caption);
    return -1;
}

void TtransferThread::noteFailure(const std::exception_ptr &error)
{
    try {
        // Rethrowing is how the type is tested; only ToperationCancelledException counts as a
        // Cancel.
        std::rethrow_exception(error);
    } catch (const ToperationCancelledException &) {
        failedByCancel_ = true;
    } catch (...) {
        failedByCancel_ = false;
    }
}

TtransferBox linkFailureBox(const std::exception_ptr &error, const std::string &commandWords, bool ownText)
{
    const std::string unknown = "Unknown Exception on " + commandWords;
    try {
        // Handlers are tried in order, so the first matching type decides, with std::exception and
        // the catch-all last. With ownText false, a std::exception during "Handshake Command"
        // reads "Unknown Exception on Handshake Command".
        std::rethrow_exception(error);
    } catch (const TcommTimeoutException &) {
        return {TimeoutText, "Error"};
    } catch (const TnoDeviceAttachedException &) {
        return {"No Deviced Attached.\nOperation Canceled.", "Error"};
    } catch (const TinitializationException &) {
        return {InitializeFailedText, "Error"};
    } catch (const TbadInitializationException &) {
        return {InitializeFailedText, "Bad Initialization"};
    } catch (const TuninitializedCommModeException &) {
        return {InitializeFailedText, "Uninitialized"};
    } catch (const TinvalidCommModuleException &) {
        return {"Invalid communications configuration.\nOperation Canceled.", "Error"};
    } catch (const TinvalidDataLengthException &) {
        return {"Invalid communications configuration.\nOperation Canceled.", "Bad Data Length"};
    } catch (const ToperationCancelledException &) {
        return {"Operation Cancelled.", "Error"};
    } catch (const std::exception &other) {
        return {ownText ? std::string(other.what()) : unknown, "VCL Exception"};
    } catch (...) {
        return {unknown, "Error"};
    }
}
