/*
 * Runs a table upload or download as a chain of modal steps. A request carries the tables and
 * flags, the communication settings dialog adds the link, and a progress dialog stays open while a
 * worker thread does the transfer. An upload sends the live tables. A download fills copies and
 * swaps them in only when the progress dialog returned OK and applyCompletedTransfer succeeded, so
 * a cancelled or failed download leaves the tables as they were.
 */
#include "INSTR/TableTransfers.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/DownloadThread.h"
#include "INSTR/Progress.h"
#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/Modal.h"

#include <memory>

namespace {

std::int32_t hostPort(const _hostInfoStruct *hostInfo)
{
    // Without host information, kvDefaultPort is used.
    return hostInfo ? hostInfo->defaultPort : kvDefaultPort;
}

} // namespace

void uploadTables(const TransferTables &tables, std::uint8_t flags, _hostInfoStruct *hostInfo,
                  const std::function<void()> &saveFirst)
{
    // Declared in the order of creation, so that they are released in the reverse order.
    std::unique_ptr<TuploadCommStruct> request;
    std::unique_ptr<TcomSelectFrm> settings;
    std::unique_ptr<TfrmProgress> progress;
    std::unique_ptr<TuploadThread> thread;

    request = std::make_unique<TuploadCommStruct>(tables.instructions, tables.testProcedures, tables.userTesters,
                                                  tables.inspection);
    request->transferFlags = flags;
    // saveFirst runs before the settings dialog, so it runs even when the upload is then
    // cancelled.
    if (saveFirst)
        saveFirst();

    settings = std::make_unique<TcomSelectFrm>(nullptr, true);
    settings->setWindowTitle("Communication Settings");
    // On cancel, the unique_ptrs release the request and the dialog.
    if (kv::showModal(*settings) != kv::mrOk)
        return;
    request->direction = 0;
    settings->copyLinkChoice(*request, hostPort(hostInfo));

    progress = std::make_unique<TfrmProgress>(nullptr, request.get());
    thread = std::make_unique<TuploadThread>(true, progress.get(), hostInfo);
    // The request points at the thread, which is released before the request when the function
    // returns.
    request->worker = thread.get();
    kv::showModal(*progress);
    // An upload's outcome is not reported to the caller.
    progress->applyCompletedTransfer();
}

bool downloadTables(const TransferTables &tables, std::uint8_t flags, _hostInfoStruct *hostInfo)
{
    // The download lands in copies; the tables take them only after a completed transfer.
    std::vector<TInstr> receivedTable = *tables.instructions;
    TEST_PROCEDURE receivedProcedures = *tables.testProcedures;
    USER_AUTO receivedTesters = *tables.userTesters;
    INSP_AUTO receivedInspection = *tables.inspection;

    std::unique_ptr<TdownloadCommStruct> request;
    std::unique_ptr<TcomSelectFrm> settings;
    std::unique_ptr<TfrmProgress> progress;
    std::unique_ptr<TdownloadThread> thread;

    request = std::make_unique<TdownloadCommStruct>(&receivedTable, &receivedProcedures, &receivedTesters,
                                                    &receivedInspection);
    request->transferFlags = flags;

    settings = std::make_unique<TcomSelectFrm>(nullptr, false);
    settings->setWindowTitle("Communication Settings");
    if (kv::showModal(*settings) != kv::mrOk)
        return false;
    request->direction = 1;
    settings->copyLinkChoice(*request, hostPort(hostInfo));

    progress = std::make_unique<TfrmProgress>(nullptr, request.get());
    thread = std::make_unique<TdownloadThread>(true, progress.get(), hostInfo);
    request->worker = thread.get();
    const int result = kv::showModal(*progress);
    const bool applied = progress->applyCompletedTransfer();
    // A cancelled progress dialog or an unapplied transfer leaves the live tables untouched.
    if (result != kv::mrOk || !applied)
        return false;

    // The thread and the dialogs are released before the tables change hands.
    thread.reset();
    progress.reset();
    settings.reset();
    // Each swap leaves the old contents in the copy, which is destroyed on return.
    tables.instructions->swap(receivedTable);
    tables.testProcedures->swap(receivedProcedures);
    tables.userTesters->swap(receivedTesters);
    tables.inspection->swap(receivedInspection);
    return true;
}
