#pragma once
// A fresh folder of the backup and restore, made inside a given folder (so that what is put together
// there can be renamed into place on the same disk), and removed with everything in it when the object
// goes. Links in it are removed, never followed.

#include <string>

class ScratchFolder {
public:
    // A new folder parent + "/." + prefix + "-XXXXXX"; path() is empty when it could not be made.
    ScratchFolder(const std::string &parent, const std::string &prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};
