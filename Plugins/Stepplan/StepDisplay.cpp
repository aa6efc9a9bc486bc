#include "Plugins/Stepplan/StepDisplay.h"

#include "INSTR/InstructionNames.h"
#include "INSTR/StepWords.h"

#include <cstring>

std::string entryText(const TInstr &entry, char tabMark)
{
    std::string text(entry.text, strnlen(entry.text, sizeof entry.text));
    for (char &c : text)
        if (c == '\t')
            c = tabMark;
    return text;
}

StepCells describeStep(const std::vector<TInstr> &table, TcategoryMap &categories, std::uint16_t step,
                       char tabMark)
{
    if (const TInstr *entry = masterInstruction(table, step))
        return {getInstrCategoryName(categories, *entry), getInstrName(*entry), entryText(*entry, tabMark)};
    // Beyond this table: the analyzer resolves the step itself.
    const StepTarget target = decodeStep(step);
    if (target.kind == StepKind::Analyzer)
        return {std::string(), "KV480", "Analyzer instruction " + std::to_string(target.index + 1)};
    return {std::string(), "KV480", "Analyzer step " + std::to_string(step)};
}

std::string trimBlanks(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
