#pragma once
// The entries of the Guardplan fuzz targets, shared with the replay of their seeds in the tests.
// Each aborts when an invariant does not hold.

#include <cstddef>
#include <cstdint>

class TSafetyAutoPages;

namespace guardplanfuzz {

// The application object the widgets and the printer need, made once on the offscreen platform (no
// message box may appear: any box is a finding) and destroyed when the process ends.
void ensureApplication();

// Any bytes as "safetyas.dat": the reader gives one of its codes and fills the table only on 0.
void safetyAutoFile(const std::uint8_t *data, std::size_t size);

// Any 264 bytes as a record, shown on its page as the frame shows it and stored back: the stored
// record keeps every invariant of a record built by the editor, and a second trip changes nothing.
void shownRecord(TSafetyAutoPages &pages, const std::uint8_t *data, std::size_t size);

} // namespace guardplanfuzz
