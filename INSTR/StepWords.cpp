/*
 * Classifies 16-bit step words by range and finds the used part of a step list. masterInstruction
 * combines decodeStep with a size check, so callers reach a table entry only when it exists.
 */
#include "INSTR/StepWords.h"

#include <algorithm>

StepTarget decodeStep(std::uint16_t step)
{
    // These are tested first, since 0xFFFF lies above every range.
    if (step == StepEnd || step == StepFiller)
        return {StepKind::End, 0};
    // Step 1 gives index 0, and 32768 gives 32767.
    if (step <= LastMasterStep)
        return {StepKind::Master, static_cast<std::size_t>(step - 1)};
    // 32769 gives index 0, and 35840 gives 3071.
    if (step <= LastAnalyzerStep)
        return {StepKind::Analyzer, static_cast<std::size_t>(step - FirstAnalyzerStep)};
    return {StepKind::Invalid, 0};
}

std::span<const std::uint16_t> usedSteps(std::span<const std::uint16_t> steps)
{
    const auto end = std::find_if(steps.begin(), steps.end(),
                                  [](std::uint16_t s) { return s == StepEnd || s == StepFiller; });
    // A list with no end mark is used in full.
    return steps.first(static_cast<std::size_t>(end - steps.begin()));
}

void clearSteps(std::span<std::uint16_t> steps)
{
    std::fill(steps.begin(), steps.end(), StepFiller);
    // An empty span stays untouched.
    if (!steps.empty())
        steps.front() = StepEnd;
}

const TInstr *masterInstruction(const std::vector<TInstr> &table, std::uint16_t step)
{
    const StepTarget target = decodeStep(step);
    if (target.kind != StepKind::Master || target.index >= table.size())
        return nullptr;
    return &table[target.index];
}
