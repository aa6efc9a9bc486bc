// The frame's transfers: the upload and the download of the instruction table and the
// autosequences. A downloaded table is checked against the op-code definition files
// (INSTR/OpCodeValidation.h).
//
// A download is received into copies of the model, which replace the model only once the transfer
// has completed; so a failed, cancelled or broken download leaves both the model and the files as
// they were.

#include "Plugins/Stepplan/TAutoSeqEditFrame.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/DownloadThread.h"
#include "INSTR/OpCodeValidation.h"
#include "INSTR/Progress.h"
#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <exception>
#include <memory>

void TAutoSeqEditFrame::validateInstructionOpCodes()
{
    ::validateInstructionOpCodes(instrTable);
}

void TAutoSeqEditFrame::BtnUploadClick()
{
    try {
        // Declared in the order of creation, so that they are released in the reverse order.
        std::unique_ptr<TuploadCommStruct> request;
        std::unique_ptr<TcomSelectFrm> settings;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<TuploadThread> thread;

        request = std::make_unique<TuploadCommStruct>(&instrTable, &testProcedures, &userTesters, &inspectionSequences);
        request->transferFlags = TransferInstructions | TransferAutosequences;
        BtnBackupClick();

        settings = std::make_unique<TcomSelectFrm>(nullptr, true);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) != kv::mrOk)
            return;
        request->direction = 0;
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);

        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        thread = std::make_unique<TuploadThread>(true, progress.get(), hostInfo);
        request->worker = thread.get();
        kv::showModal(*progress);
        progress->applyCompletedTransfer();
    } catch (const std::exception &error) {
        kv::showMessage(error.what());
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the upload operation.\nPlease try to upload again.",
                       "Error", kv::MB_OK | kv::MB_ICONSTOP);
    }
}

void TAutoSeqEditFrame::BtnDownloadClick()
{
    bool committed = false;
    try {
        // The download lands in copies; the model takes them only after a completed transfer.
        std::vector<TInstr> receivedTable = instrTable;
        TEST_PROCEDURE receivedProcedures = testProcedures;
        USER_AUTO receivedTesters = userTesters;
        INSP_AUTO receivedInspection = inspectionSequences;

        std::unique_ptr<TdownloadCommStruct> request;
        std::unique_ptr<TcomSelectFrm> settings;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<TdownloadThread> thread;

        request = std::make_unique<TdownloadCommStruct>(&receivedTable, &receivedProcedures, &receivedTesters,
                                                        &receivedInspection);
        request->transferFlags = TransferInstructions | TransferAutosequences;

        settings = std::make_unique<TcomSelectFrm>(nullptr, false);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) != kv::mrOk)
            return;
        request->direction = 1;
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);

        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        thread = std::make_unique<TdownloadThread>(true, progress.get(), hostInfo);
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        const bool applied = progress->applyCompletedTransfer();
        if (result != kv::mrOk || !applied)
            return;

        instrTable.swap(receivedTable);
        testProcedures.swap(receivedProcedures);
        userTesters.swap(receivedTesters);
        inspectionSequences.swap(receivedInspection);
        committed = true;

        validateInstructionOpCodes();
        refreshDisplay(2);
        thread.reset();
        progress.reset();
        settings.reset();
        BtnBackupClick();
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                       "again.\n\nIf this error persists, please contact the system vendor.",
                       "Error", kv::MB_OK | kv::MB_ICONSTOP);
        // A download that completed is kept; anything less leaves the files alone.
        if (committed)
            BtnBackupClick();
    }
}
