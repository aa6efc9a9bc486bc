#include "tests/INSTR/fuzz/FuzzHarness.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/Categories.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/StepWords.h"
#include "INSTR/TextLineReader.h"
#include "INSTR/TransferImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>
#include <unistd.h>

namespace fuzzharness {
namespace {

// One scratch file per process, rewritten for every input.
const std::string &scratchPath()
{
    static const std::string path = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvinstr-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

const std::string &scratch(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = scratchPath();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool terminated(const char *field, std::size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

void checkSequence(const Tautosequence &s)
{
    require(s.title1[18] == 0 && s.title2[18] == 0);
    for (std::uint16_t step : s.usedSteps())
        require(decodeStep(step).kind != StepKind::End);
}

} // namespace

void instructionFile(const std::uint8_t *data, std::size_t size)
{
    std::vector<TInstr> table(3);
    require(readInstructionFile(table, scratch(data, size)) == 0);
    require(table.size() == std::min(size / 44, MostInstructionRecords));
    for (const TInstr &entry : table)
        require(entry.text[41] == 0);
    fitToMasterTableSize(table);
    std::vector<TInstr> back;
    applyInstructionImage(buildInstructionImage(table), back);
    require(back.size() == MasterTableSize);
}

void autosequenceFile(const std::uint8_t *data, std::size_t size)
{
    TautosequenceFile file;
    const int result = file.read(scratch(data, size));
    require(result == 0 || result == -2 || result == -3);
    for (const TautosequenceFileStorage &record : file.records)
        require(record.steps.size() == std::min<std::size_t>(record.stepCount, AsqStepsKept));
    INSP_AUTO inspection;
    parseInspectionFile(file, inspection);
    for (const Tautosequence &s : inspection)
        checkSequence(s);
    USER_AUTO testers;
    parseUserTesterFiles({file, file}, testers);
    require(testers.size() == UserTesterCount);
    std::vector<TTestProc> procedures;
    parseTestProcFile(file, procedures);
    for (const TTestProc &p : procedures)
        require(p.title[41] == 0);
    // Whatever was read, the images and the files built from it stay well-formed.
    const AutosequenceImage image = buildAutosequenceImage(inspection, testers);
    require(image[AutosequenceFillerOffset] == 0xFF);
    TautosequenceFile rebuilt;
    buildInspectionFile(inspection, rebuilt);
    require(rebuilt.records.size() == inspection.size());
}

void categoryFile(const std::uint8_t *data, std::size_t size)
{
    TcategoryMap store{{'Q', "kept"}};
    // A file of more lines than letters is not read, and the store keeps what it held.
    if (readCategoryFile(store, scratch(data, size)) != 0) {
        require(store == TcategoryMap{{'Q', "kept"}});
        return;
    }
    require(store.size() <= 26);
    for (const auto &[designator, text] : store)
        require(designator >= 'A' && designator <= 'Z' && text.size() < TextLineReader::PieceLength);
}

void csvImport(const std::uint8_t *data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char *>(data), size);
    char category = 0;
    char opCode = 0;
    std::string text;
    if (splitInstructionCsvLine(line.c_str(), category, opCode, text))
        require(text.size() + 4 <= std::strlen(line.c_str()));

    std::vector<TInstr> table(8);
    try {
        require(importInstructionsCsv(table, scratch(data, size)) == 0);
    } catch (const TinstListOverflowException &) {
        require(findFreeInstructionSlot(table) < 0);
    }
    for (const TInstr &entry : table) {
        if (entry.isEmpty())
            continue;
        require(terminated(entry.text, sizeof entry.text));
        require(entry.category == ' ' || (entry.category >= 'A' && entry.category <= 'Z'));
        for (const char c : std::string(entry.text))
            require(c == '\t' || (c >= 32 && c <= 126));
    }
}

void instructionDefinition(const std::uint8_t *data, std::size_t size)
{
    TinstStruct definition;
    TsortNumberMap sortNumbers;
    try {
        const char opCode = loadInstructionDefinition(scratch(data, size), definition, sortNumbers);
        if (opCode != 0) {
            require(sortNumbers.count(opCode) == 1);
            require(definition.name.size() <= 1023);
        }
    } catch (const std::ios_base::failure &) {
        // The end of the file inside the first two lines: the caller's answer, not a fault.
    }
    const std::vector<char> order = opCodeOrder(sortNumbers);
    require(order.size() == sortNumbers.size());
}

void transferImages(const std::uint8_t *data, std::size_t size)
{
    AutosequenceImage autosequences = unreceivedAutosequenceImage();
    std::copy_n(data, std::min(size, autosequences.size()), autosequences.begin());
    INSP_AUTO inspection;
    USER_AUTO testers;
    applyAutosequenceImage(autosequences, inspection, testers);
    for (const Tautosequence &s : inspection)
        checkSequence(s);
    for (const _user_auto_group &group : testers) {
        require(group.name.size() <= TesterNameLength);
        for (const Tautosequence &s : group.sequences)
            checkSequence(s);
    }
    TestProcedureImage procedures{};
    std::copy_n(data, std::min(size, procedures.size()), procedures.begin());
    TEST_PROCEDURE set;
    applyTestProcedureImage(procedures, set);
    require(set.size() == TestProcedureCount);
    // Cleaned records survive a second trip unchanged.
    require(buildAutosequenceImage(inspection, testers) == [&] {
        INSP_AUTO i2;
        USER_AUTO t2;
        applyAutosequenceImage(buildAutosequenceImage(inspection, testers), i2, t2);
        return buildAutosequenceImage(i2, t2);
    }());
}

} // namespace fuzzharness
