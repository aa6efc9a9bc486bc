#pragma once
// "data\catdes.dat" as an editor loads and saves it. A file that is there but could not be read (not
// a regular file, unreadable, more lines than there are categories) holds descriptions the editor
// never saw: a save leaves it alone until the user changes a description, and the save that then
// replaces it keeps it beside itself first (Platform/DamagedFileKeeper.h). A missing file is written
// at the first save, as always.

#include "INSTR/Categories.h"
#include "Platform/DamagedFileKeeper.h"

class CategoryFile {
public:
    // Reads the file into the store (readCategories); 0 read, -1 not (the store keeps what it held).
    int load(TcategoryMap &store);

    // Whether the user changed a description since the last load.
    bool changed(const TcategoryMap &store) const;

    // Writes the store to the file, unless the last load could not read the file there and no
    // description changed since (nothing written, true). A copy of such a file that cannot be kept,
    // or a write that fails, shows "The category descriptions could not be saved..." captioned
    // "File Error" and leaves the file as it was (false).
    bool save(const TcategoryMap &store);

private:
    kv::DamagedFileKeeper kept_;
    TcategoryMap described_; // the descriptions as the last load or save left them
};
