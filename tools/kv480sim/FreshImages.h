#pragma once
// What an analyzer holds after a reset, image by image. Every record comes from the system's own
// record code and defaults, so the layouts live only there:
//
//   UIN  1044 empty instruction entries            PRI  1488 empty instruction entries
//   ASQ  18 unused inspection autosequences; 5 user testers "USER TESTER 1".."5" of 12 unused ones
//   TSP  500 unused test procedures                LIM  the built-in default limit tables
//   SAF  24 default safety autosequences           EQR  no equipment record
//   IIN, OIN, DIN  test tables whose slots hold no test, as the shipped empty tables
//   IVP, POX, DFB  the Perfuva, Saturix and Defira default autosequences
//   ECG  6 default ECG sequences
//
// Each function returns at most `size` bytes, the size of its image; the analyzer lays them over the
// image's fill.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvsim {

std::vector<uint8_t> freshInstructionTable(std::size_t size);
std::vector<uint8_t> freshAutosequences(std::size_t size);
std::vector<uint8_t> freshTestProcedures(std::size_t size);
std::vector<uint8_t> freshLimits(std::size_t size);
std::vector<uint8_t> freshSafetyAutosequences(std::size_t size);
std::vector<uint8_t> freshEquipment(std::size_t size);
std::vector<uint8_t> freshTestTable(std::size_t size);
std::vector<uint8_t> freshPerfuvaAutosequences(std::size_t size);
std::vector<uint8_t> freshSaturixAutosequences(std::size_t size);
std::vector<uint8_t> freshDefiraAutosequences(std::size_t size);
std::vector<uint8_t> freshEcgSequences(std::size_t size);

} // namespace kvsim
