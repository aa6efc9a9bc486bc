#pragma once
// One entry per reader that takes outside input. The libFuzzer targets call these with generated
// inputs and the test build replays the seed corpora through them, so that an input that once broke
// a reader stays a test. Each entry aborts when a reader hands back data that breaks a record's
// rules; the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>

namespace fuzzharness {

void instructionFile(const std::uint8_t *data, std::size_t size);
void autosequenceFile(const std::uint8_t *data, std::size_t size);
void categoryFile(const std::uint8_t *data, std::size_t size);
void csvImport(const std::uint8_t *data, std::size_t size);
void instructionDefinition(const std::uint8_t *data, std::size_t size);
void transferImages(const std::uint8_t *data, std::size_t size);

} // namespace fuzzharness
