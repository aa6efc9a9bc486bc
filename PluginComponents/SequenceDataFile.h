#pragma once
// The data file of a sequence editor's frame (safety autosequences, ECG sequences): its reload and
// its save with their error boxes. A DataFileState keeps a save from writing over a file that is
// there but could not be read while the user has changed nothing; the frame's claim on the host's
// unsaved-data flag falls after a good save and stays up after a failed one, so that the host asks
// before it closes.

#include "PluginComponents/DataFileState.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {
class UnsavedData;
}

class SequenceDataFile {
public:
    struct Texts {
        const char *caption;    // of both error boxes
        const char *readFailed; // after a reload that threw or gave a code other than 0
        const char *saveFailed; // after a save that threw or gave a code other than 0
    };
    // The file's path; both may throw.
    using PathOf = std::function<std::string()>;
    // Reads or writes the caller's table at a path: 0 when done, else the failure's code.
    using Access = std::function<int(const char *path)>;

    SequenceDataFile(kv::UnsavedData &unsaved, Texts texts, PathOf path, Access read, Access write);

    // Reads the file into the table: the reader's code, or nothing when the path or the read threw.
    // Every failure has been shown in a box; the table stays as it was after a failed read.
    std::optional<int> reload();
    // Writes the table when the state allows it: true when the file now holds the table, or an
    // unreadable file was rightly left alone.
    bool save();
    // The table came whole from the analyzer: the next save may write over the file.
    void takeDownload() { state_.take(); }

private:
    void failed(const char *text) const;

    kv::UnsavedData &unsaved_;
    Texts texts_;
    PathOf path_;
    Access read_;
    Access write_;
    DataFileState state_;
};
