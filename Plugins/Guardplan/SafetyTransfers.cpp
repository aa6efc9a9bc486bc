/*
 * Builds the safety-table transfer threads by giving the shared image-transfer bases their command
 * (PSAF to put, GSAF to get), progress step text, command name and system-modal message boxes.
 */
#include "Plugins/Guardplan/SafetyTransfers.h"

namespace guardplan {

TuploadThread::TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TimageUploadThread(dialog, hostInfo, "Invalid Arguments For TuploadThread",
                         {"PSAF\r", "Putting Safety Data", "Put Safety Data Command"}, kv::MB_SYSTEMMODAL)
{
}

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TimageDownloadThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread",
                           {"GSAF\r", "Getting Safety Data", "Get SAFETY Data Command"}, kv::MB_SYSTEMMODAL)
{
}

} // namespace guardplan
