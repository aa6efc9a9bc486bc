#pragma once
// One way a save meets a failure, for tables of cases: the process's writes meet a size limit, or a
// folder stands where a file belongs (it can neither be replaced by the file nor removed).

#include "tests/support/FileSizeLimit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kvtest {

struct WriteFault {
    const char *name;
    std::uint64_t sizeLimit;   // 0: no limit
    const char *folderInPlace; // below the test directory; nullptr: none
    const char *failed;        // the file that cannot be written, below the test directory
};

// While alive: the fault's size limit, and its folder (with a file inside) in place of whatever
// stood there. The folder goes with the scope.
class WriteFaultScope {
public:
    WriteFaultScope(const WriteFault &fault, const std::string &testDirectory);
    ~WriteFaultScope();

    WriteFaultScope(const WriteFaultScope &) = delete;
    WriteFaultScope &operator=(const WriteFaultScope &) = delete;

    // Whether the fault is in place.
    bool active() const { return active_; }

private:
    std::optional<FileSizeLimit> limit_;
    std::string folder_;
    bool active_ = true;
};

} // namespace kvtest
