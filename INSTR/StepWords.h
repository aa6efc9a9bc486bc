#pragma once
// Step words of autosequences and test procedures: which instruction a step value names, and the
// used part of a step list.

#include "INSTR/TInstr.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr std::uint16_t StepEnd = 0;
constexpr std::uint16_t StepFiller = 0xFFFF;
constexpr std::uint16_t LastMasterStep = 32768;
constexpr std::uint16_t FirstAnalyzerStep = 32769;
constexpr std::uint16_t LastAnalyzerStep = 35840;

enum class StepKind {
    End,      // 0, or the 0xFFFF filler: no step here, the list is over
    Master,   // 1..32768: entry value - 1 of the master instruction table
    Analyzer, // 32769..35840: entry value - 32769 of the analyzer's own table, passed through
    Invalid,  // anything else: names nothing
};

struct StepTarget {
    StepKind kind;
    std::size_t index; // the entry in the table that kind names; 0 for End and Invalid
};

StepTarget decodeStep(std::uint16_t step);

// The used steps of a list: every word before the first 0 or 0xFFFF (lists read from files may hold
// filler with no 0 before it).
std::span<const std::uint16_t> usedSteps(std::span<const std::uint16_t> steps);

// Makes a list empty: the end mark in its first word, the filler in every other.
void clearSteps(std::span<std::uint16_t> steps);

// The master-table entry a step names, or null when it names none of this table's entries: the end
// mark, the filler, analyzer-table values, invalid values and values beyond the table's size.
const TInstr *masterInstruction(const std::vector<TInstr> &table, std::uint16_t step);
