#pragma once
// Moving the 24 safety autosequences to and from the analyzer: PSAF and GSAF, 24 blocks of 264 bytes,
// block n being record n unchanged, on the shared table transfer (INSTR/ImageTransfers.h):
//
//   upload    "Initializing", 25 "Initiating Handshake" GKVI, 75 "Putting Safety Data" PSAF 24 blocks
//   download  "Initializing", 25 "Initiating Handshake" GKVI, 75 "Getting Safety Data" GSAF 24 blocks
//
// Step boxes are system-modal. The names are Guardplan's own, apart from those of the shared link.

#include "INSTR/ImageTransfers.h"
#include "Plugins/Guardplan/SafetyAutoRecord.h"

#include <array>

namespace guardplan {

using SafetyAutoTable = std::array<_SAFETY_AUTO, SafetyAutoCount>;
inline constexpr std::size_t SafetyImageSize = SafetyAutoCount * sizeof(_SAFETY_AUTO); // 6,336
static_assert(sizeof(SafetyAutoTable) == SafetyImageSize);

class TuploadCommStruct : public TimageUploadCommStruct<SafetyAutoTable> {
public:
    using TimageUploadCommStruct::TimageUploadCommStruct;
};

class TdownloadCommStruct : public TimageDownloadCommStruct<SafetyAutoTable> {
public:
    using TimageDownloadCommStruct::TimageDownloadCommStruct;
};

class TuploadThread : public TimageUploadThread<SafetyAutoTable> {
public:
    // Throws std::invalid_argument("Invalid Arguments For TuploadThread") for a null dialog or host.
    TuploadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
};

class TdownloadThread : public TimageDownloadThread<SafetyAutoTable> {
public:
    // Throws std::invalid_argument("Invalid Arguments For TdownloadThread") for a null dialog or host.
    TdownloadThread(TfrmProgress *dialog, _hostInfoStruct *hostInfo);
};

} // namespace guardplan
