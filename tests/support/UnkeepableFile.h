#pragma once
// Makes a data file one that cannot be kept beside itself (Platform/DamagedFileKeeper.h) for the life
// of the object, while a save could still replace it: the file moves to another file system (the
// shared-memory one) and a link to it takes its place, so that no second name for it can be made in
// its folder and its bytes would have to be copied; and the calling thread may write it but not read
// it (its read bits go, and the thread gives up the capabilities that let root read past them), so
// that the copy fails. When the object goes the file is back under its own name as a regular file,
// holding what it then holds.

#include <string>
#include <sys/types.h>

namespace kvtest {

class UnkeepableFile {
public:
    explicit UnkeepableFile(std::string path);
    ~UnkeepableFile();
    UnkeepableFile(const UnkeepableFile &) = delete;
    UnkeepableFile &operator=(const UnkeepableFile &) = delete;

    // Whether the file is in place as described: a link to a file on another file system that can
    // be written and not read. False where there is no other file system to move it to.
    bool holds() const;

private:
    std::string path_;
    std::string elsewhere_;
    unsigned droppedCapabilities_ = 0;
};

} // namespace kvtest
