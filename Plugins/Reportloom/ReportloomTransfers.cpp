// The frame's download: the settings dialog, the progress dialog over the worker, and - only after
// a completed transfer - the new record store, then the instruction tables and the raw dumps, saved
// together.

#include "Plugins/Reportloom/TReportloomFrame.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Plugins/Reportloom/DownloadThread.h"
#include "Plugins/Reportloom/TdownloadCommStruct.h"

#include <memory>

void TReportloomFrame::BtnDownloadClick()
{
    try {
        // Declared in the order of creation, so that they are released in the reverse order.
        std::unique_ptr<reportloom::TdownloadCommStruct> request;
        std::unique_ptr<TcomSelectFrm> settings;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<reportloom::TdownloadThread> thread;

        request = std::make_unique<reportloom::TdownloadCommStruct>();
        settings = std::make_unique<TcomSelectFrm>(nullptr, false);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) != kv::mrOk)
            return;
        request->direction = 1;
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);

        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        progress->setDirectionChecked(false);
        thread = std::make_unique<reportloom::TdownloadThread>(progress.get(), hostInfo);
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        if (!progress->applyCompletedTransfer() || result != kv::mrOk)
            return;

        replaceRecords(request->kvi, request->records(), request->items());
        writeDownloadFiles(*request);
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                       "again.\n\nIf this error persists, please contact the system vendor.",
                       "Error", kv::MB_OK | kv::MB_ICONSTOP);
    }
}
