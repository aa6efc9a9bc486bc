#pragma once
// One entry per reader of the equipment list files. The libFuzzer targets call these with generated
// inputs and the test build replays the seed corpora through them. Each entry aborts when a reader
// hands back a record that breaks the list's rules or that does not survive a save and a reload;
// the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>

namespace equipfuzz {

void eqLine(const std::uint8_t *data, std::size_t size);
void eqInfoLine(const std::uint8_t *data, std::size_t size);
// The first byte chooses where the rest splits into eq.dat and eqinfo.dat.
void filePair(const std::uint8_t *data, std::size_t size);
// The first byte chooses the delimiter and the quotes mode; the rest is one line.
void csvSplit(const std::uint8_t *data, std::size_t size);
// The first bytes choose the options and the column map; the rest is the file imported.
void csvImport(const std::uint8_t *data, std::size_t size);

} // namespace equipfuzz
