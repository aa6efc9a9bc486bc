// The cases of the data benchmark. A new case is a function that prepares its input and returns the
// work, and one line in the table at the end.

#include "tools/kvdatabench/DataBenchCase.h"

#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"

#include <cstdio>

namespace databench {
namespace {

// An instruction file of `size` records, written and read back: the save and load of the
// instruction table, over tables far larger than the analyzer's.
Work instructionFile(std::size_t size, const std::string &dir)
{
    std::vector<TInstr> table(size);
    for (std::size_t i = 0; i < size; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "Instruction %zu", i);
        table[i].set(static_cast<char>('A' + i % 26), static_cast<char>('a' + i % 26), text);
    }
    const std::string path = dir + "mit.dat";
    return [table, path] {
        std::vector<TInstr> back;
        if (writeInstructionFile(table, path) != 0 || readInstructionFile(back, path) != 0 ||
            back.size() != table.size())
            failCase("instruction file round trip");
    };
}

// An autosequence file of `size` records of 96 steps each (a test procedure file), written and read.
Work autosequenceFile(std::size_t size, const std::string &dir)
{
    TautosequenceFile file;
    file.records.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(file.records[i].title1, AsqTitleSize, "Procedure %zu", i);
        file.records[i].steps.assign(96, static_cast<std::uint16_t>(i % 1044 + 1));
    }
    const std::string path = dir + "testProc.asq";
    return [file, path]() mutable {
        TautosequenceFile back;
        if (file.write(path) != 0 || back.read(path) != 0 || back.records.size() != file.records.size())
            failCase("autosequence file round trip");
    };
}

} // namespace

const std::vector<DataBenchCase> &dataBenchCases()
{
    // name, item, full size, target ms at full size, case
    static const std::vector<DataBenchCase> cases = {
        {"instruction file", "record", 200000, 2000, instructionFile},
        {"autosequence file", "record", 40000, 3000, autosequenceFile},
    };
    return cases;
}

} // namespace databench
