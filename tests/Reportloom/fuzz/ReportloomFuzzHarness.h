#pragma once
// The entries of the record readers that take the analyzer's bytes. The libFuzzer targets call them
// with generated inputs and the test build replays the seed corpora through them. Each aborts when
// a reader hands back something that breaks its rules; the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>

namespace reportloomfuzz {

// The input as an identification block, test records and procedure items: every record's list
// cells, its date key, a search over it, and the list sorted by every column.
void recordList(const std::uint8_t *data, std::size_t size);

} // namespace reportloomfuzz
