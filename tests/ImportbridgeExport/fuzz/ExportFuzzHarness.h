#pragma once
// The entry of the MUP line writer for analyzer bytes. The libFuzzer target calls it with generated
// inputs and the test build replays the seed corpus through it. It aborts when a line breaks its
// rules; the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>

namespace exportfuzz {

// The input as the images of one download: an identification block (GKVI), one test record
// (GREC), then bytes that are tiled into the procedure items (GPDI), the test procedures (GTSP) and
// both instruction tables (GUIN, GPRI). One MUP line is made of them: no line break, no NUL, its
// quotes in pairs, and the closing end item last.
void mupRecord(const std::uint8_t *data, std::size_t size);

} // namespace exportfuzz
