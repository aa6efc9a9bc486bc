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

// The input as an identification block, one test record, procedure items and a master
// instruction table: the record's whole report, every line of its safety section 53 wide at most.
void reportText(const std::uint8_t *data, std::size_t size);

// The input split at its first two NULs into a name, a date and a time: the report file name.
void fileName(const std::uint8_t *data, std::size_t size);

// The input as a saved report file read back: no line longer than a report line, nothing lost.
void savedReport(const std::uint8_t *data, std::size_t size);

} // namespace reportloomfuzz
