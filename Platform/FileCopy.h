#pragma once
// Copies a stretch of one file into another at the cost of the bytes the stretch holds, not of its
// size: the holes of a sparse file (a 2 GiB data file of a few bytes, a test table of a terabyte)
// are skipped and stay holes in the copy. Where the file system cannot tell holes from data, the
// whole stretch is data and is copied.

#include "Platform/Export.h"

#include <cstdint>

namespace kv {

// Copies length bytes of the file open as source, from sourceOffset on, into the file open as
// destination at destinationOffset, by offset (neither file's position moves). The destination ends
// no shorter than destinationOffset + length, the holes within as holes; it is never cut. Returns 0,
// or the errno of the read or write that failed.
KV_EXPORT int copyFileStretch(int source, std::uint64_t sourceOffset, int destination,
                              std::uint64_t destinationOffset, std::uint64_t length);

} // namespace kv
