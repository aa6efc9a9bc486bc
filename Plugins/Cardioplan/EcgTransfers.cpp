/*
 * Each constructor only hands the shared image thread its error text, its command with progress
 * and step captions, and task-modal step boxes, all for the ECG table.
 */
#include "Plugins/Cardioplan/EcgTransfers.h"

namespace cardioplan {

TuploadThread::TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TimageUploadThread(dialog, hostInfo, "Invalid Arguments For TuploadThread",
                         {"PECG\r", "Putting ECG Data", "Put ECG Data Command"}, kv::MB_TASKMODAL)
{
}

TdownloadThread::TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo)
    : TimageDownloadThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread",
                           {"GECG\r", "Getting ECG Data", "Get ECG Data Command"}, kv::MB_TASKMODAL)
{
}

} // namespace cardioplan
