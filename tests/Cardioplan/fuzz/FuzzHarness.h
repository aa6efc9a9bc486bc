#pragma once
// The entries of the Cardioplan fuzz target, shared with the replay of its seeds in the tests. Each
// aborts when an invariant does not hold.

#include <cstddef>
#include <cstdint>

namespace cardioplanfuzz {

// Any bytes as "ecgas.dat": the reader gives one of its codes and fills the table only on 0.
void ecgFile(const std::uint8_t *data, std::size_t size);

// Any bytes (repeated to 528) as a completed GECG download applied to the table, then every sequence
// shown on the frame and edited there: the list holds exactly the record's steps with their names,
// and every edit keeps the record's form.
void ecgImage(const std::uint8_t *data, std::size_t size);

// Every 16-bit word of the bytes named at several buffer sizes: a name exactly for 0, 0xFFFF and 1
// to 120, always NUL-ended within the buffer.
void waveCodes(const std::uint8_t *data, std::size_t size);

} // namespace cardioplanfuzz
