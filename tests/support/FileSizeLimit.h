#pragma once
// Limits, for as long as it lives, the size of any file this process writes, so that a write past the
// limit fails with EFBIG instead of ending the process. For tests that must drive widgets while a
// write fails: a forked child of a process with GUI and worker threads may hang on a lock that another
// thread held at the fork, so such tests stay in the process and set the limit around the one action.

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace kvtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return active_; }

private:
    rlimit previous_ {};
    struct sigaction previousAction_ {};
    bool active_ = false;
};

} // namespace kvtest
