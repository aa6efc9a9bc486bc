#pragma once
// What a sequence editor knows of its data file since it last read or wrote it, so that a save never
// writes over a file that is there but could not be read while the user has changed nothing: the
// file may be newer than the editor (another version of the program) or only unreadable for now.
// A file that is missing is written at the first save. The save that does replace a file that could
// not be read keeps it beside itself first (Platform/DamagedFileKeeper.h), so nothing the user had is
// lost without a copy.

#include "Platform/DamagedFileKeeper.h"

#include <string>

class DataFileState {
public:
    // After a read of path that gave code: 0 read; 2 could not be opened (missing unless something
    // stands under the name, a link whose file is not there included); anything else unreadable.
    void read(int code, const std::string &path);
    // Whether a save may write the file now.
    bool mayWrite(bool changed) const;
    // Right before a write mayWrite allowed: keeps a file that was read unreadable beside itself.
    // False when that copy could not be made; the file must then not be written.
    bool keepBeforeWrite() { return kept_.keepBeforeSave(); }
    // The write after keepBeforeWrite() was refused or failed: the copy it made goes where that is
    // safe, and the next write keeps the file again (DamagedFileKeeper::saveFailed).
    void writeFailed() { kept_.saveFailed(); }
    // The file holds, or is about to hold, what the editor has: a good write or a completed download.
    void take() { state_ = State::Read; }

private:
    enum class State { Read, Missing, Unreadable };
    State state_ = State::Read;
    kv::DamagedFileKeeper kept_;
};
