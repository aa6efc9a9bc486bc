#pragma once
// The images the analyzer's instruction, autosequence and test procedure commands move: whole
// 264-byte blocks built from the tables, and the tables rebuilt from received images.
//
//   PUIN / GUIN  instructions     174 blocks   45,936 bytes
//   PASQ / GASQ  autosequences     27 blocks    7,128 bytes
//   PTSP / GTSP  test procedures  500 blocks  132,000 bytes

#include "INSTR/AutosequenceSets.h"
#include "INSTR/TInstr.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr std::size_t TransferBlockSize = 264;

constexpr std::size_t InstructionImageBlocks = 174;
constexpr std::size_t AutosequenceImageBlocks = 27;
constexpr std::size_t TestProcedureImageBlocks = 500;

using InstructionImage = std::array<std::uint8_t, InstructionImageBlocks * TransferBlockSize>;
using AutosequenceImage = std::array<std::uint8_t, AutosequenceImageBlocks * TransferBlockSize>;
using TestProcedureImage = std::array<std::uint8_t, TestProcedureImageBlocks * TransferBlockSize>;

static_assert(sizeof(InstructionImage) == 45936 && 1044 * 44 == 45936);
static_assert(sizeof(AutosequenceImage) == 7128);
static_assert(sizeof(TestProcedureImage) == 132000);

// Layout of the autosequence image.
constexpr std::size_t UserTesterAreaOffset = 1584;  // after the 18 inspection records
constexpr std::size_t TesterNameAreaOffset = 6864;  // after the 60 user tester records
constexpr std::size_t TesterNameFieldSize = 21;     // 20 characters and a NUL
constexpr std::size_t TesterNameLength = 20;
constexpr std::size_t AutosequenceFillerOffset = 6969; // 0xFF to the end

// The image starts zero-filled; entry i goes to 44 x i, at most 1044 entries.
InstructionImage buildInstructionImage(const std::vector<TInstr> &table);
// Replaces the table by the image's 1044 records.
void applyInstructionImage(const InstructionImage &image, std::vector<TInstr> &table);

// Procedure i as its 264-byte wire record at 264 x i; a set shorter than 500 gives unused
// procedures for the missing ones.
TestProcedureImage buildTestProcedureImage(const TEST_PROCEDURE &procedures);
// Replaces the set by the image's 500 procedures, cleaned.
void applyTestProcedureImage(const TestProcedureImage &image, TEST_PROCEDURE &procedures);

// The 18 inspection records, the 60 user tester records (sequence s of tester t at record 12t + s),
// the five tester names blank-padded or cut to 20 characters with a NUL, then 0xFF. Sets shorter
// than the image expects give default sequences and empty names for the missing ones.
AutosequenceImage buildAutosequenceImage(const INSP_AUTO &inspection, const USER_AUTO &userTesters);
// Replaces both sets by the image's records, cleaned, and the testers' names by the name fields,
// trimmed of blanks and control characters.
void applyAutosequenceImage(const AutosequenceImage &image, INSP_AUTO &inspection,
                            USER_AUTO &userTesters);

// The download area before anything has been received: all 0xFF.
AutosequenceImage unreceivedAutosequenceImage();
