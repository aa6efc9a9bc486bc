#pragma once
// Runs a piece of a test in a forked child under conditions that cannot be set for the whole test
// binary: a small limit on the size of any file written, or a folder the child may not write into
// even when the tests run as root. The child's result comes back as its exit status.

#include <cstdint>
#include <functional>

namespace kvtest {

struct ChildConditions {
    // Largest file the child may write, in bytes; 0 sets no limit. A write past it fails with EFBIG.
    std::uint64_t fileSizeLimit = 0;
    // Drops the capability that lets root write where the permission bits forbid it.
    bool obeyPermissions = false;
};

// Runs body in a child under the conditions and returns what it returned, which must lie in -127 to
// 127. A child that dies by a signal or throws gives -1000.
int runInChild(const std::function<int()> &body, const ChildConditions &conditions);

} // namespace kvtest
