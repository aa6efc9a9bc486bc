#pragma once
// Makes the next allocations of one size on the calling thread fail with std::bad_alloc, so that
// a test can take the path where creating an object fails.

#include <cstddef>

namespace linktest {

class FailAllocations {
public:
    // Lets the first skip allocations of that size through, then fails count of them.
    FailAllocations(std::size_t size, int skip, int count);
    ~FailAllocations();
};

} // namespace linktest
