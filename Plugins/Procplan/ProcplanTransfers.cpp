// The frame's transfers: the instruction table, the autosequences and the 500 test procedures
// together, up and down (INSTR/TableTransfers.h). A downloaded table is checked against the op-code
// definition files before anything is shown or written.
//
// A download replaces the model only once the transfer has completed, and only then are the files
// written; a failed, cancelled or broken download leaves both the model and the files as they were.

#include "Plugins/Procplan/TProcplanFrame.h"

#include "INSTR/OpCodeValidation.h"
#include "INSTR/TableTransfers.h"
#include "INSTR/TransferFlags.h"
#include "Platform/MessageBox.h"

#include <exception>

namespace {

constexpr std::uint8_t AllParts = TransferInstructions | TransferTestProcedures | TransferAutosequences;

// One text for every failure outside the link's own reports, uploads included.
void showInternalError()
{
    kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                   "again.\n\nIf this error persists, please contact the system vendor.",
                   "Error", kv::MB_OK | kv::MB_ICONSTOP);
}

} // namespace

void TProcplanFrame::validateInstructionOpCodes()
{
    ::validateInstructionOpCodes(instrTable);
}

void TProcplanFrame::BtnUploadClick()
{
    try {
        uploadTables({&instrTable, &testProcedures, &userTesters, &inspectionSequences}, AllParts, hostInfo,
                     [this] { BtnBackupClick(); });
    } catch (const std::exception &error) {
        kv::showMessage(error.what());
    } catch (...) {
        showInternalError();
    }
}

void TProcplanFrame::BtnDownloadClick()
{
    bool committed = false;
    try {
        committed =
            downloadTables({&instrTable, &testProcedures, &userTesters, &inspectionSequences}, AllParts, hostInfo);
        if (!committed)
            return;
        validateInstructionOpCodes();
        refreshList();
        BtnBackupClick();
    } catch (...) {
        showInternalError();
        // A download that completed is kept and saved; anything less leaves the files alone.
        if (committed)
            BtnBackupClick();
    }
}
