#pragma once
// The analyzer's ECG simulator sequences as a fresh analyzer holds them: six records of 88 bytes
// (two blocks), each titled "(unused)" with an empty step list.

#include <cstdint>
#include <vector>

namespace kvsim {

std::vector<uint8_t> ecgDefaultSequences();

} // namespace kvsim
