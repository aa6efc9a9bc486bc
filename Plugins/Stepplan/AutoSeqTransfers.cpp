// The frame's transfers: the upload and the download of the instruction table and the
// autosequences (INSTR/TableTransfers.h). A downloaded table is checked against the op-code
// definition files (INSTR/OpCodeValidation.h).
//
// A download replaces the model only once the transfer has completed; so a failed, cancelled or
// broken download leaves both the model and the files as they were.

#include "Plugins/Stepplan/TAutoSeqEditFrame.h"

#include "INSTR/OpCodeValidation.h"
#include "INSTR/TableTransfers.h"
#include "INSTR/TransferFlags.h"
#include "Platform/MessageBox.h"

#include <exception>

namespace {

constexpr std::uint8_t StepplanParts = TransferInstructions | TransferAutosequences;

} // namespace

void TAutoSeqEditFrame::validateInstructionOpCodes()
{
    ::validateInstructionOpCodes(instrTable);
}

void TAutoSeqEditFrame::BtnUploadClick()
{
    try {
        uploadTables({&instrTable, &testProcedures, &userTesters, &inspectionSequences}, StepplanParts, hostInfo,
                     [this] { BtnBackupClick(); });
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
        committed =
            downloadTables({&instrTable, &testProcedures, &userTesters, &inspectionSequences}, StepplanParts, hostInfo);
        if (!committed)
            return;
        validateInstructionOpCodes();
        refreshDisplay(2);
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
