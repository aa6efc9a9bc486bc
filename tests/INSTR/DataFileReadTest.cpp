// Every reader of the instruction data takes a pipe, a link to /dev/zero or a file larger than any
// of its kind as a file it cannot open, and says so with its own result, at once.

#include "INSTR/Categories.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"
#include "INSTR/InstructionFileReader.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/OpCodeValidation.h"
#include "INSTR/SequenceEditorBase.h"
#include "INSTR/TautosequenceFile.h"

#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

class DataFileReadTest : public kvtest::TempDirTest {};

TEST_F(DataFileReadTest, EveryReaderTakesWhatIsNotAFileAsAFileItCannotOpen)
{
    // What each reader had before the read stays: a failed read changes nothing.
    const auto instructionFile = [this] {
        std::vector<TInstr> table(3);
        table[1].set('B', 'P', "kept");
        EXPECT_EQ(-1, readInstructionFile(table, path("mit.dat")));
        ASSERT_EQ(3u, table.size());
        EXPECT_STREQ("kept", table[1].text);
        EXPECT_THROW(InstructionFileReader().read(path("mit.dat")), InstructionFileError);
    };
    const auto categoryFile = [this] {
        TcategoryMap store {{'A', "kept"}};
        EXPECT_EQ(-1, readCategoryFile(store, path("catdes.dat")));
        EXPECT_EQ((TcategoryMap {{'A', "kept"}}), store);
    };
    const auto instructionCsv = [this] {
        std::vector<TInstr> table(MasterTableSize);
        EXPECT_EQ(-1, importInstructionsCsv(table, path("instList.csv")));
        EXPECT_EQ(0, findFreeInstructionSlot(table));
    };
    const auto autosequenceFile = [this](int oversized) {
        return [this, oversized] {
            TautosequenceFile file;
            EXPECT_EQ(oversized, file.read(path("testProc.asq")));
            EXPECT_TRUE(file.records.empty());
        };
    };
    const auto definitionFile = [this] {
        TinstStruct definition;
        TsortNumberMap sortNumbers;
        EXPECT_EQ(0, loadInstructionDefinition(path("P.in"), definition, sortNumbers));
        EXPECT_TRUE(sortNumbers.empty());
        int sortNumber = 0;
        EXPECT_EQ(0, readOpCodeDefinition(path("P.in"), sortNumber));
        TinstStruct named;
        EXPECT_EQ(-1, SequenceEditorBase::readInstructionName(path("P.in"), named));
    };
    writeFile("mit.dat", std::string(44, 'm'));
    writeFile("catdes.dat", "A, Visual\r\n");
    writeFile("instList.csv", "A,P,text\r\n");
    writeFile("P.in", "P Power\r\nY 3\r\n");
    kvtest::expectEveryReaderEndsAtOnce({
        {"mit.dat, the instruction table", path("mit.dat"), {}, instructionFile, instructionFile},
        {"catdes.dat, the categories", path("catdes.dat"), {}, categoryFile, categoryFile},
        {"a CSV import of instructions", path("instList.csv"), {}, instructionCsv, instructionCsv},
        // An autosequence file larger than any is a damaged one.
        {"testProc.asq, an autosequence file", path("testProc.asq"), {}, autosequenceFile(-1), autosequenceFile(-3)},
        {"P.in, an op-code definition", path("P.in"), {}, definitionFile, definitionFile},
    });
}

} // namespace
