#pragma once
// The master instruction table of a plug-in frame and its file "Data\mit.dat" beside the program:
// the loading and saving rules every plug-in that holds the table follows.
//
// A file that exists but cannot be read is never overwritten by what stood in for it: the saves that
// follow such a load leave the file alone until the table changes (an edit, a download), so a
// passing read failure does not wipe the user's table at the next save point. The same holds for a
// file with more entries than the table holds or a cut entry at its end: the table would drop them.
// The save that then replaces such a file first keeps it beside itself (Platform/DamagedFileKeeper.h).
// A missing file is written at the first save point, as before; a short one is padded, every entry it
// had kept in place.

#include "INSTR/TInstr.h"
#include "Platform/DamagedFileKeeper.h"

#include <vector>

// Whether two tables hold the same entries (category, op code and the 41 text characters).
bool sameInstructionTable(const std::vector<TInstr> &a, const std::vector<TInstr> &b);

class InstrTableStore {
public:
    // What saveInstrTable did.
    enum SaveResult { Written = 0, KeptUnreadableFile = 1, WriteFailed = -1 };

    // Reads "Data\mit.dat" into the table. When the file cannot be read, shows "Warning!! Corrupt
    // Instruction List..." captioned "Instruction List Error" and the table keeps what it held.
    // Either way the table is then cut or padded with empty entries to 1044. Returns the read result
    // (0 read, -1 not read).
    int loadInstrTable(std::vector<TInstr> &table);

    // Writes the table to "Data\mit.dat", unless the last load found the file there but could not
    // read it whole and the table is still what that load left (KeptUnreadableFile, nothing shown).
    // A failed write, or a copy of such a file that cannot be kept, shows "An error occured while
    // backing up the master instruction table" captioned "File Error".
    SaveResult saveInstrTable(const std::vector<TInstr> &table);

    // Whether the table differs from what the file holds as far as this store knows: from what the
    // last load left or the last save wrote, or a save has failed since. A frame keeps its claim on
    // the host's unsaved-data flag up while this is true.
    bool unsaved(const std::vector<TInstr> &table) const;

private:
    // Whether the last load found the file but could not read it whole, until it is kept beside itself.
    kv::DamagedFileKeeper damagedFile_;
    // The table as the file holds it, and whether a save failed since.
    std::vector<TInstr> savedTable_;
    bool saveFailed_ = false;
};
