#pragma once
// One entry per reader of the import: the libFuzzer targets call these with generated inputs and the
// test build replays the seed corpora through them. Each entry aborts when a conversion hands back
// something that breaks the table's, the procedures' or the equipment list's rules, or when the
// input followed by zeros (an export whose end was never written) converts otherwise than the input
// alone; the sanitizers catch the rest. Boxes are answered OK.

#include <cstddef>
#include <cstdint>

namespace importfuzz {

// The input is "MTEXPORT.ITM" and its items, converted into a table of 40 entries, some taken.
void checkItems(const std::uint8_t *data, std::size_t size);
// The first byte is the number of converted check items; the rest is "MTEXPORT.LST".
void checkLists(const std::uint8_t *data, std::size_t size);
// The input is "MTEXPORT.IDN".
void devices(const std::uint8_t *data, std::size_t size);
// The input is "DATA\senConvert.dat".
void convertTable(const std::uint8_t *data, std::size_t size);

} // namespace importfuzz
