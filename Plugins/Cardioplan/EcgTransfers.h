#pragma once
// Moving the six ECG sequences to and from the analyzer as one image of 528 bytes, two blocks of
// 264, record n at byte 88 x (n - 1), on the shared table transfer (INSTR/ImageTransfers.h):
//
//   upload    "Initializing", 25 "Initiating Handshake" GKVI, 75 "Putting ECG Data" PECG 2 blocks
//   download  "Initializing", 25 "Initiating Handshake" GKVI, 75 "Getting ECG Data" GECG 2 blocks
//
// Step boxes are task-modal. The names are Cardioplan's own, apart from those of the shared link.

#include "INSTR/ImageTransfers.h"
#include "Plugins/Cardioplan/EcgAutoRecord.h"

#include <array>

namespace cardioplan {

using EcgAutoTable = std::array<_ECG_AUTO, EcgAutoCount>;
inline constexpr std::size_t EcgImageSize = EcgAutoCount * sizeof(_ECG_AUTO); // 528
static_assert(sizeof(EcgAutoTable) == EcgImageSize);

class TuploadCommStruct : public TimageUploadCommStruct<EcgAutoTable> {
public:
    using TimageUploadCommStruct::TimageUploadCommStruct;
};

class TdownloadCommStruct : public TimageDownloadCommStruct<EcgAutoTable> {
public:
    using TimageDownloadCommStruct::TimageDownloadCommStruct;
};

class TuploadThread : public TimageUploadThread<EcgAutoTable> {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") for a null dialog or host.
    TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
};

class TdownloadThread : public TimageDownloadThread<EcgAutoTable> {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") for a null dialog or host.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
};

} // namespace cardioplan
