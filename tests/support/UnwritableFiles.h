#pragma once
// Makes files that exist unwritable for the life of the object, also when the tests run as root: their
// write permission bits go, and the calling thread gives up (from its effective set only) the
// capability that lets root write past them. The files can still be read. Both come back when the
// object goes; so code run on the calling thread meanwhile meets files it may read but not write, as
// a user meets files another user owns or that were made read-only.

#include <string>
#include <sys/types.h>
#include <vector>

namespace kvtest {

class UnwritableFiles {
public:
    explicit UnwritableFiles(std::vector<std::string> paths);
    ~UnwritableFiles();
    UnwritableFiles(const UnwritableFiles &) = delete;
    UnwritableFiles &operator=(const UnwritableFiles &) = delete;

    // Whether every file really cannot be opened for writing now.
    bool hold() const;

private:
    std::vector<std::string> paths_;
    std::vector<mode_t> modes_;
    unsigned droppedCapabilities_ = 0;
};

} // namespace kvtest
