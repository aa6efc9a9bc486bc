// Every reader of the instruction data takes a pipe or a link to /dev/zero as a file it cannot
// open, and says so with its own result, at once. A reader with a largest size takes a file one
// byte over it as one it cannot open (or a damaged one), however valid its start; the readers whose
// lines or records bound them (the categories, a CSV import, the instruction table, the
// autosequence files) end a sparse terabyte at once.

#include "INSTR/Categories.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"
#include "INSTR/InstructionFileReader.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/OpCodeValidation.h"
#include "INSTR/SequenceEditorBase.h"
#include "INSTR/TautosequenceFile.h"
#include "TInstrPanel/DefinitionFile.h"

#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <fstream>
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
    const auto instructionCsv = [this](int result) {
        return [this, result] {
            std::vector<TInstr> table(MasterTableSize);
            EXPECT_EQ(result, importInstructionsCsv(table, path("instList.csv")));
            EXPECT_EQ(0, findFreeInstructionSlot(table));
        };
    };
    // A terabyte of records: the ones a step word can name are read, the rest never.
    const std::string firstRecord = std::string("AP") + std::string(41, 'f') + '\0';
    const auto terabyteOfRecords = [this, firstRecord] {
        std::vector<TInstr> table(3);
        ASSERT_EQ(0, readInstructionFile(table, path("mit.dat")));
        ASSERT_EQ(MostInstructionRecords, table.size());
        EXPECT_EQ(std::string(41, 'f'), table[0].text);
        EXPECT_TRUE(table.back().isEmpty());
        EXPECT_EQ(MostInstructionRecords, InstructionFileReader().read(path("mit.dat")).size());
    };
    const auto autosequenceFile = [this](int result) {
        return [this, result] {
            TautosequenceFile file;
            EXPECT_EQ(result, file.read(path("testProc.asq")));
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
    const std::string definition = "P Power\r\nY 3\r\n";
    // The oversized definition file starts as a good one: only the size tells it from one.
    const auto oversizedDefinitionFile = [this, definition, definitionFile] {
        std::fstream(path("P.in"), std::ios::in | std::ios::out | std::ios::binary) << definition;
        definitionFile();
    };
    writeFile("mit.dat", std::string(44, 'm'));
    writeFile("catdes.dat", "A, Visual\r\n");
    writeFile("instList.csv", "A,P,text\r\n");
    writeFile("P.in", definition);
    kvtest::expectEveryReaderEndsAtOnce({
        // No largest size: the records a step word can name, and nothing past them, are read.
        {"mit.dat, the instruction table", path("mit.dat"), {}, instructionFile, terabyteOfRecords, {}, 0,
         firstRecord},
        // No largest size: more lines than there are letters (a sparse file's zeros are lines of
        // 4,094 characters) is no category file.
        {"catdes.dat, the categories", path("catdes.dat"), {}, categoryFile, categoryFile},
        // No largest size: a file the user picks is read until the table is full, and a run of zeros
        // without a line end is no text.
        {"a CSV import of instructions", path("instList.csv"), {}, instructionCsv(-1), instructionCsv(-3)},
        // No largest size: its header says what is read, and a terabyte of zeros counts no record.
        {"testProc.asq, an autosequence file", path("testProc.asq"), {}, autosequenceFile(-1), autosequenceFile(-2)},
        {"P.in, an op-code definition", path("P.in"), {}, definitionFile, oversizedDefinitionFile, {},
         LargestDefinitionFile},
    });
}

} // namespace
