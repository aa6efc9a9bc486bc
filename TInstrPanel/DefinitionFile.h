#pragma once
// The op-code definition files "Data\*.in" beside the program: the op code's name line, the flag
// line, then a line per parameter field. Every reader of them (the op-code lists, the instruction
// panel) opens them through kv::DataFileReader with this largest size.

#include <cstdint>

// Two lines of at most 1,023 characters and a line per field of the panel; the shipped files hold
// under 200 bytes. A larger file is none of these and reads as one that cannot be opened.
constexpr std::uint64_t LargestDefinitionFile = 64 * 1024;
