#pragma once
// Makes a file that exists unreadable for the life of the object, also when the tests run as root:
// its permission bits go to 000, and the calling thread gives up (from its effective set only) the
// capabilities that let root read and write past them. Both come back when the object goes; so code
// run on the calling thread meanwhile meets a file it cannot open, as on a machine where another
// user or a failing disk holds it.

#include <string>
#include <sys/types.h>

namespace kvtest {

class UnreadableFile {
public:
    explicit UnreadableFile(std::string path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // Whether the file really cannot be opened for reading now.
    bool holds() const;

private:
    std::string path_;
    mode_t mode_ = 0644;
    unsigned droppedCapabilities_ = 0;
};

} // namespace kvtest
