// The frame's upload of the equipment list to the analyzer.

#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Plugins/Assetbook/EquipUpload.h"

#include <memory>

// Shows the selector modally. On cancel it returns false and leaves choice untouched. Otherwise it
// copies the link choice, using hostInfo's default port when there is one and kvDefaultPort when
// hostInfo is null.
bool TAssetbookFrame::getCommSettings(TcommStruct &choice)
{
    TcomSelectFrm settings(nullptr);
    settings.setWindowTitle("Communication Settings");
    if (kv::showModal(settings) == kv::mrCancel)
        return false;
    settings.copyLinkChoice(choice, hostInfo ? hostInfo->defaultPort : kvDefaultPort);
    return true;
}

int TAssetbookFrame::uploadRecords(const TcommStruct &choice, const std::vector<EQUIP_RECORD> &packed)
{
    try {
        // Declared in the order of creation, so that they are released in the reverse order.
        std::unique_ptr<assetbook::TuploadCommStruct> request;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<assetbook::TuploadThread> thread;

        // The request owns the packed records, the progress dialog gets the request, and the
        // thread gets the progress dialog. Setting request->worker before showModal links the
        // request to the thread before the dialog runs.
        request = std::make_unique<assetbook::TuploadCommStruct>(packed);
        request->linkType = choice.linkType;
        request->comPort = choice.comPort;
        std::copy(std::begin(choice.ipAddress), std::end(choice.ipAddress), std::begin(request->ipAddress));
        request->tcpPort = choice.tcpPort;
        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        progress->setDirectionChecked(false);
        thread = std::make_unique<assetbook::TuploadThread>(true, hostInfo, progress.get());
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        // Runs after the dialog closes, whatever result it gave.
        progress->applyCompletedTransfer();
        // A dialog result of 2 gives 1, and every other result gives 0. Any exception also gives
        // 1, after the error box.
        return result == 2 ? 1 : 0;
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                       "again.\n\nIf this error persists, please contact the system vendor.",
                       "Error", kv::MB_OK | kv::MB_ICONERROR);
        return 1;
    }
}

void TAssetbookFrame::BtnUploadClick()
{
    // The check is on the rows shown, so a search that shows no rows refuses the upload even when
    // records exist.
    if (rowIndex.empty()) {
        kv::messageBox("No Equipment Records to upload.", "No Equipment Records To Upload", kv::MB_ICONWARNING);
        return;
    }
    // A local subclass whose apply() does nothing, used only to carry the chosen link settings.
    class LinkChoice : public TcommStruct {
        void apply() override {}
    } choice;
    if (!getCommSettings(choice))
        return;
    // Every record, in list order, whatever a search shows.
    uploadRecords(choice, packRecords(records));
}
