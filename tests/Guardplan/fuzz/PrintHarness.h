#pragma once
// The entry of the Guardplan print fuzz target, shared with the replay of its seeds. It prints on
// the current printer, which the caller has made a recording printer, and aborts when an invariant
// does not hold.

#include <cstddef>
#include <cstdint>

namespace kvtest {
class RecordingPrinter;
}

namespace guardplanfuzz {

// Any bytes as a record (zero-filled to 264), printed alone and as the second of two: the job
// succeeds, every line stays within 127 characters and the page, and nothing is read past the
// record.
void printedRecord(kvtest::RecordingPrinter &printer, const std::uint8_t *data, std::size_t size);

} // namespace guardplanfuzz
