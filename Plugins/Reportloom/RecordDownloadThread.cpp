/*
 * Implements what the two record downloads share: reading the record and item counts from the
 * identification block, the three count checks, the number of packets the items fill, and the link
 * settings. Each check returns 0 to let the transfer go on; otherwise it shows its box through
 * stepBox with countBoxIcon_ and returns -1. The counts are read from bytes the handshake has
 * already filled, so they are only meaningful after it.
 */
#include "Plugins/Reportloom/RecordDownloadThread.h"

#include "Communications/TcommSettings.h"
#include "INSTR/TcommStruct.h"
#include "Plugins/Reportloom/TestRecords.h"

TrecordDownloadThread::TrecordDownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo, unsigned countBoxIcon)
    : TtransferThread(dialog, hostInfo, "Invalid Arguments For TdownloadThread"), countBoxIcon_(countBoxIcon)
{
}

int TrecordDownloadThread::identifiedRecords() const
{
    // The count is a 16-bit word stored low byte first at the field's offset in KVI, for example
    // bytes 0xAA 0x00 give 170.
    const std::size_t at = offsetof(KVI, recordCount);
    return identification()[at] | (identification()[at + 1] << 8);
}

int TrecordDownloadThread::identifiedItems() const
{
    // Same little-endian read as identifiedRecords, at the item count's offset.
    const std::size_t at = offsetof(KVI, itemCount);
    return identification()[at] | (identification()[at + 1] << 8);
}

int TrecordDownloadThread::checkRecordCount(int records)
{
    // The limit is inclusive: a count of exactly MAX_TEST_RECORDS passes.
    if (records <= MAX_TEST_RECORDS)
        return 0;
    stepBox("Number of test records out of range.\nOperation cancelled.", "Records out of range", countBoxIcon_);
    return -1;
}

int TrecordDownloadThread::checkAnyRecords(int records)
{
    // Zero and negative counts both end the transfer.
    if (records > 0)
        return 0;
    stepBox("There are no records to download.\nOperation cancelled.", "No Data", countBoxIcon_);
    return -1;
}

int TrecordDownloadThread::checkItemCount(int items)
{
    if (items <= MAX_PROCEDURE_ITEMS)
        return 0;
    stepBox("Number of procedure items out of range.\nOperation cancelled.", "Procedure items out of range",
            countBoxIcon_);
    return -1;
}

std::uint32_t TrecordDownloadThread::itemBlocks(int items)
{
    // Rounds up so a partly filled last packet is still requested, for example one byte more than
    // a full packet gives 2 blocks, and 0 items gives 0 blocks.
    return static_cast<std::uint32_t>((items * sizeof(PR_DATA) + PacketSize - 1) / PacketSize);
}

TcommSettings TrecordDownloadThread::commSettings(const TcommStruct &request)
{
    // Both downloads use the same settings, built from the request by downloadCommSettings.
    return downloadCommSettings(request);
}
