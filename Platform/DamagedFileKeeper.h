#pragma once
// What the system does with a data file it could not take whole: the lines or records it dropped,
// or the whole file when it could not be read, are data the user cannot see, so they must never
// be thrown away by a save. A plug-in therefore writes such a file only when the user changed
// something, and before that save replaces it, the file as it stands on disk is kept beside it:
//
//     eq.dat      -> eq.dat.bad       (the first copy)
//     eq.dat      -> eq.dat.bad.2     (when eq.dat.bad is already there: older copies are never
//                                      replaced, the next free number is taken)
//
// Every save replaces its file by a rename (SafeFileWriter), so the copy is a second name (a hard
// link) for the file as it stands: it costs nothing however large the file is, and the save then
// leaves the old file under that name. A data file that is a link keeps the file it names. Only
// where no such name can be made (the file lies on another file system, or that file system takes
// none) are the bytes copied, the holes of a sparse file kept as holes.
//
// Files that belong together (eq.dat with eqinfo.dat) are kept as one set under one number, so a
// pair of copies always comes from the same moment. Files of the set that do not exist, are not
// regular files, or are links whose file cannot be reached (a share not mounted yet) hold nothing to
// keep and are skipped; the save then writes through such a link or fails with its own box. The set
// is kept together or not at all: copies are written as one FileSetWriter set (temporary files,
// renamed only when all were written), and the names made are taken back when a later file of the
// set fails; when it fails, the caller must not save over the files.
//
// The copy is made before the save, and a save can still be refused after it (a file this user may
// not write, eq.dat a link to /dev/null). The caller says so (saveFailed()), and the copy is taken
// back, so that retrying a refused save never fills the folder with names: the copies stay only
// beside files a save replaced. Every save point follows one pattern:
//
//     if (!keeper.keepBeforeSave() || write(path) != 0) {
//         keeper.saveFailed();
//         showTheSaveBox();
//     }

#include "Platform/Export.h"

#include <string>
#include <sys/types.h>
#include <time.h>
#include <vector>

namespace kv {

// The copies made of a set of files, one name per file that existed, in the set's order. On failure
// returns false with what failed in error (when given), and no copy of the set is made.
KV_EXPORT bool keepFilesBeside(const std::vector<std::string> &paths, std::vector<std::string> *copies = nullptr,
                               std::string *error = nullptr);

// One set of data files as a plug-in loads and saves them: what the last load found, and the copy
// made once before the first save that replaces files that loaded damaged.
class KV_EXPORT DamagedFileKeeper {
public:
    // The files of the set (Linux paths, as the plug-in opens them); a keeper without files keeps none.
    DamagedFileKeeper() = default;
    explicit DamagedFileKeeper(std::vector<std::string> paths);

    // What the load that just ran found: damaged when it dropped lines or records, or could not read
    // a file that is there. A load that took everything (or found no file) clears it.
    void setLoaded(bool damaged) { damaged_ = damaged; }
    bool damaged() const { return damaged_; }
    // Whether a save may replace the files: what stood in for files that loaded damaged replaces
    // them only once the user changed it.
    bool mayReplace(bool changed) const { return !damaged_ || changed; }

    // Call right before a save replaces the files. When they loaded damaged, copies them beside
    // themselves (keepFilesBeside) and then counts them as kept: the next saves replace the files
    // without a further copy. True when the save may go on; false when a copy failed, with the
    // reason in error().
    bool keepBeforeSave();
    // Call when the save that the last keepBeforeSave() let go on was refused or failed. The files
    // count as damaged again, so the next save keeps them first. The copies made for this save are
    // taken back when every file of the set still stands as it was kept (the same file under its
    // name, unchanged: the save landed nothing); a set that a save replaced in part keeps its copies,
    // which may be all that is left of the files replaced. Does nothing after a save that made no
    // copy because the files were whole, or once called.
    void saveFailed();

    const std::vector<std::string> &paths() const { return paths_; }
    // The copies of the last keepBeforeSave() that made any, unless saveFailed() took them back.
    std::vector<std::string> copies() const;
    const std::string &error() const { return error_; }

    // A file of the set as it stood when it was kept, and its copy: what tells whether a save
    // replaced it since.
    struct KeptFile {
        struct Identity {
            dev_t device = 0;
            ino_t inode = 0;
            off_t size = 0;
            timespec modified {};
        };
        std::string file;
        std::string copy;
        Identity fileWas; // the file under its name, links followed
        Identity copyWas; // the copy: for a second name, the same file
    };

private:
    std::vector<std::string> paths_;
    std::vector<KeptFile> kept_; // the copies of the last keep that made any, and what they were made of
    std::string error_;
    bool damaged_ = false;
    bool saving_ = false; // damaged files were kept for a save that has not failed
};

} // namespace kv
