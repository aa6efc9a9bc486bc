#pragma once
// The bits of a transfer request's transferFlags: which parts of the analyzer's data a transfer of
// the instruction table, test procedures and autosequences moves.

#include <cstdint>

inline constexpr std::uint8_t TransferInstructions = 1;
inline constexpr std::uint8_t TransferTestProcedures = 2;
inline constexpr std::uint8_t TransferAutosequences = 4;
