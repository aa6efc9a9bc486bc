#pragma once
// A save over a data file that loaded damaged keeps the file beside itself first
// (Platform/DamagedFileKeeper.h). When that copy cannot be made, the save must not go on: the bytes
// the load could not take would be gone with no copy left. Every save path that keeps such a file is
// one row of one check, laid out by the test of its own folder:
//
//     kvtest::expectFailedCopiesStopTheirSaves({
//         {"limits with bytes past the tables", path("Data/limits.dat"), whole + "notes",
//          [&] { frame = makeFrame(); },
//          [&] { editAValue(*frame); },
//          [&] { frame->btnExit->click(); },
//          {{"The safety limits file could not be written.", "File Error", kv::MB_ICONSTOP}},
//          [&] { return hostInfo.dataNotSaved == 1; }},
//     });
//
// The copy is made to fail while the save runs (UnkeepableFile.h): the file lies on another file
// system, so that it has to be copied, and cannot be read, so that the copy fails; the save that
// replaces it needs neither, so a save that went on anyway would succeed and show.

#include "Platform/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

struct ExpectedBox {
    std::string text;
    std::string caption;
    unsigned icon;
    int answer = kv::IDOK;
};

struct SaveOverDamagedFile {
    std::string name;
    std::string file;    // the data file, a full path
    std::string damaged; // bytes that its load cannot take whole
    std::function<void()> load;   // reads the file as the plug-in does, taking the boxes that shows
    std::function<void()> change; // a change by the user to what the file holds
    std::function<void()> save;   // the save point that writes the file
    std::vector<ExpectedBox> failedSaveBoxes;
    // Whether the change still counts as unsaved, where something keeps count; may be empty.
    std::function<bool()> unsaved;
};

// For each row: the damaged file loaded and changed, a save while the copy cannot be made shows the
// row's boxes, leaves the file byte for byte with no copy beside it and the change unsaved; the next
// save, with the file readable again, keeps it beside itself and replaces it.
void expectFailedCopiesStopTheirSaves(const std::vector<SaveOverDamagedFile> &rows);

// The same rows, the file this user may not write (UnwritableFiles.h), as for a user other than its
// owner or a file made read-only: the copy can be made, but the save is refused after it. Two
// changes, each saved and refused with the row's boxes, leave the file byte for byte, no copy beside
// it and the change unsaved; the next save, the file writable again, still keeps it beside itself,
// under the first name, and replaces it.
void expectRefusedSavesLeaveNoCopy(const std::vector<SaveOverDamagedFile> &rows);

} // namespace kvtest
