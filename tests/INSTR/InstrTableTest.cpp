/*
 * Tests the fixed-size binary instruction table and the global registry of instruction names.
 * TInstr entries turn into 44-byte _instructionStruct records through toRecord and fromRecord.
 * writeInstructionFile writes a table as those records in order, and readInstructionFile reads
 * them back. loadMasterInstructionTable pads or cuts the result to MasterTableSize and shows a box
 * on failure. setInstructionNames registers a TinstMap by pointer for getInstrName and
 * getOpCodeName until withdrawInstructionNames ends it, and each fixture withdraws its map so the
 * next test starts with none registered.
 */
#include "INSTR/InstrTable.h"
#include "INSTR/InstructionNames.h"

#include "tests/INSTR/Bytes.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDirTest.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Record of a default entry: category and op code 0, 41 filler bytes of 0xFF and a final NUL, 44
// bytes in all; the counted std::string form is needed because a literal would end at the first
// NUL.
const std::string EmptyRecord = std::string(2, '\0') + std::string(41, '\xFF') + std::string(1, '\0');

// Raw bytes of the record an entry converts to, so tests compare every byte, filler included,
// rather than the text up to its NUL.
std::string recordBytes(const TInstr &entry)
{
    _instructionStruct record;
    entry.toRecord(record);
    return std::string(reinterpret_cast<const char *>(&record), sizeof record);
}

TEST(TInstr, NewEntryIsEmptyWithFillerText)
{
    const TInstr entry;
    EXPECT_TRUE(entry.isEmpty());
    EXPECT_EQ(0, entry.category);
    EXPECT_EQ(0, entry.opCode);
    // A new entry's text is all 0xFF filler, not a NUL-terminated string.
    for (char c : entry.text)
        EXPECT_EQ('\xFF', c);
    // Every copy puts the NUL at byte 43, the empty record included.
    EXPECT_EQ(EmptyRecord, recordBytes(entry));
    // Copying terminates the text at index 41 even though the source holds filler there.
    const TInstr copy(entry);
    EXPECT_EQ('\0', copy.text[41]);
}

TEST(TInstr, SetKeepsFortyOneCharactersAndPadsWithNul)
{
    TInstr entry;
    // 60 characters go in, and the record holds 41 of them and a NUL.
    entry.set('B', 'P', std::string(60, 'x').c_str());
    EXPECT_EQ(std::string("BP") + std::string(41, 'x') + '\0', recordBytes(entry));

    entry.set(' ', 'M', "10\t20");
    // 5 characters of text then 37 NULs fill the 42 text bytes, so set clears what the earlier,
    // longer text left.
    EXPECT_EQ(std::string(" M10\t20") + std::string(37, '\0'), recordBytes(entry));
    EXPECT_FALSE(entry.isEmpty());
}

TEST(TInstr, EmptinessNeedsOnlyOneZeroField)
{
    TInstr entry;
    // A zero category alone, or a zero op code alone, makes the entry empty.
    entry.set(0, 'P', "x");
    EXPECT_TRUE(entry.isEmpty());
    entry.set('A', 0, "x");
    EXPECT_TRUE(entry.isEmpty());
}

TEST(TInstr, RecordWithoutTerminatorIsTerminatedOnCopy)
{
    _instructionStruct record;
    record.category = 'C';
    record.opCode = 'D';
    // The text is filled to its whole size with no NUL, yet fromRecord still yields exactly 41
    // characters.
    std::memset(record.text, 'z', sizeof record.text);
    TInstr entry;
    entry.fromRecord(record);
    EXPECT_EQ(std::string(41, 'z'), std::string(entry.text));
}

class InstrTableFile : public kvtest::TempDirTest {};

TEST_F(InstrTableFile, WritesFullTableByteForByte)
{
    std::vector<TInstr> table(MasterTableSize);
    table[0].set('A', 'P', "Check label");
    table[1].set(' ', 'M', "1\t2");
    // 50 characters are cut to 41 plus a NUL.
    table[1043].set('Z', 'K', std::string(50, 'q').c_str());

    ASSERT_EQ(0, writeInstructionFile(table, path("mit.dat")));

    std::string expected = std::string("AP") + bytes::field("Check label", 42);
    expected += std::string(" M") + bytes::field("1\t2", 42);
    // Entries 2 to 1042, 1041 of them, are unset and write the filler record.
    expected += bytes::repeat(EmptyRecord, 1041);
    expected += std::string("ZK") + std::string(41, 'q') + '\0';
    const std::string written = readFile("mit.dat");
    // 1044 records of 44 bytes make 45936.
    ASSERT_EQ(45936u, written.size());
    EXPECT_EQ(expected, written);
}

TEST_F(InstrTableFile, AllEmptyTableIsFillerRecords)
{
    ASSERT_EQ(0, writeInstructionFile(std::vector<TInstr>(MasterTableSize), path("mit.dat")));
    EXPECT_EQ(bytes::repeat(EmptyRecord, 1044), readFile("mit.dat"));
}

TEST_F(InstrTableFile, ReadGivesBackWhatWasWritten)
{
    std::vector<TInstr> table(MasterTableSize);
    // Bytes above 0x7F, and an empty text with a blank category, must both come back byte for
    // byte.
    table[5].set('Q', 'T', "\xE9t\xE9");
    table[700].set(' ', 'D', "");
    ASSERT_EQ(0, writeInstructionFile(table, path("mit.dat")));
    // An empty vector is sized to the number of whole records in the file.
    std::vector<TInstr> back;
    ASSERT_EQ(0, readInstructionFile(back, path("mit.dat")));
    ASSERT_EQ(MasterTableSize, back.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(recordBytes(table[i]), recordBytes(back[i])) << i;
}

TEST_F(InstrTableFile, WriteFailsWhenFileCannotBeCreated)
{
    EXPECT_EQ(-1, writeInstructionFile(std::vector<TInstr>(3), path("missing/dir/mit.dat")));
    // An empty path fails like one that cannot be created.
    EXPECT_EQ(-1, writeInstructionFile(std::vector<TInstr>(3), ""));
}

TEST_F(InstrTableFile, WriteReportsShortWrite)
{
    // The file's bytes meet the size limit.
    kvtest::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    // A 1000-byte limit stops the 45936-byte write part way: the result is -2 and the partly
    // written file is gone.
    EXPECT_EQ(-2, writeInstructionFile(std::vector<TInstr>(MasterTableSize), path("mit.dat")));
    EXPECT_FALSE(exists("mit.dat"));
}

TEST_F(InstrTableFile, TrailingPartialRecordIsIgnored)
{
    // Two whole records are followed by 12 stray bytes, fewer than one record.
    writeFile("mit.dat", std::string("AP") + bytes::field("one", 42) + "BQ" + bytes::field("two", 42)
                             + std::string(12, 'x'));
    std::vector<TInstr> table(7);
    ASSERT_EQ(0, readInstructionFile(table, path("mit.dat")));
    // The table shrinks from 7 entries to the 2 whole records read.
    ASSERT_EQ(2u, table.size());
    EXPECT_STREQ("two", table[1].text);
}

TEST_F(InstrTableFile, MissingOrUnreadableFileLeavesTableAlone)
{
    std::vector<TInstr> table(3);
    table[0].set('A', 'P', "kept");
    EXPECT_EQ(-1, readInstructionFile(table, path("nothing.dat")));
    EXPECT_EQ(-1, readInstructionFile(table, dir())); // a directory opens but cannot be read
    EXPECT_EQ(-1, readInstructionFile(table, ""));
    // Each failure returns -1 before the table is resized or changed.
    ASSERT_EQ(3u, table.size());
    EXPECT_STREQ("kept", table[0].text);
}

TEST_F(InstrTableFile, LoadingRulePadsShortFileWithoutMessage)
{
    writeFile("Data/mit.dat", std::string("AP") + bytes::field("one", 42));
    std::vector<TInstr> table;
    // With one record on file, the load pads with empty entries up to MasterTableSize and returns
    // 0.
    EXPECT_EQ(0, loadMasterInstructionTable(table));
    ASSERT_EQ(MasterTableSize, table.size());
    EXPECT_STREQ("one", table[0].text);
    EXPECT_TRUE(table[1043].isEmpty());
}

TEST_F(InstrTableFile, LoadingRuleCutsOverlongFile)
{
    std::string image;
    for (int i = 0; i < 1100; ++i)
        image += std::string("AP") + bytes::field(std::to_string(i), 42);
    writeFile("DATA/MIT.DAT", image); // any spelling of the folder and file
    std::vector<TInstr> table;
    // 1100 records are cut to the first MasterTableSize, so the last one kept is record 1043.
    EXPECT_EQ(0, loadMasterInstructionTable(table));
    ASSERT_EQ(MasterTableSize, table.size());
    EXPECT_STREQ("1043", table[1043].text);
}

// A file of more records than a step word can name is no damaged one: its first records are read,
// the rest is left unread, and the loading rule cuts the table as it cuts any longer file.
TEST_F(InstrTableFile, RecordsPastTheMostAStepCanNameAreLeftUnread)
{
    const std::size_t stored = MostInstructionRecords + 7232; // 40,000 records
    std::string image;
    // Reserving 40,000 times 44 bytes up front keeps the loop from reallocating the image as it
    // grows.
    image.reserve(stored * sizeof(_instructionStruct));
    for (std::size_t i = 0; i < stored; ++i)
        image += std::string("AP") + bytes::field(std::to_string(i), 42);
    writeFile("Data/mit.dat", image);

    std::vector<TInstr> table;
    ASSERT_EQ(0, readInstructionFile(table, path("Data/mit.dat")));
    // The read stops at MostInstructionRecords; the last entry holds 32767, so records 0 to 32767
    // came in and the other 7232 were left.
    ASSERT_EQ(MostInstructionRecords, table.size());
    EXPECT_STREQ("32767", table.back().text);

    std::vector<TInstr> loaded;
    EXPECT_EQ(0, loadMasterInstructionTable(loaded)) << "no box: the file is read";
    // Loading then cuts those records to MasterTableSize as it cuts any longer file.
    ASSERT_EQ(MasterTableSize, loaded.size());
    EXPECT_STREQ("1043", loaded[1043].text);
}

TEST_F(InstrTableFile, LoadingRuleWarnsOnMissingFileAndKeepsLoadedTable)
{
    const char *text = "Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.";
    kvtest::MessageBoxScript script;
    // Two boxes are expected, one for each failed load below.
    script.expect(text, "Instruction List Error", kv::MB_ICONSTOP);
    script.expect(text, "Instruction List Error", kv::MB_ICONSTOP);

    std::vector<TInstr> fresh;
    EXPECT_EQ(-1, loadMasterInstructionTable(fresh));
    // With no file the load returns -1 yet still gives an empty vector MasterTableSize entries.
    EXPECT_EQ(MasterTableSize, fresh.size());

    std::vector<TInstr> loaded(MasterTableSize);
    loaded[9].set('C', 'P', "still here");
    // A table that already holds entries keeps them when the load fails.
    EXPECT_EQ(-1, loadMasterInstructionTable(loaded));
    EXPECT_STREQ("still here", loaded[9].text);
    // The first box shown is task-modal.
    EXPECT_EQ(kv::MB_TASKMODAL, script.shown().at(0).flags & kv::MB_TASKMODAL);
}

TEST(InstrTable, ClearCategorisedEntriesEmptiesOnlyLetters)
{
    std::vector<TInstr> table(3);
    table[0].set('B', 'P', "b");
    table[1].set(' ', 'P', "blank");
    table[2].set(0, 'P', "zero");
    // Only entries whose category is a letter are cleared: a blank or zero category survives, and
    // a cleared entry is byte for byte a default one.
    EXPECT_EQ(0, clearCategorisedEntries(table));
    EXPECT_EQ(EmptyRecord, recordBytes(table[0]));
    EXPECT_STREQ("blank", table[1].text);
    EXPECT_STREQ("zero", table[2].text);
}

TEST(InstrTable, FreeSlotIsLowestEmptyEntry)
{
    std::vector<TInstr> table(4);
    table[0].set('A', 'P', "");
    table[2].set('A', 'P', "");
    // Slots 0 and 2 are used, so the lowest empty one is 1; with all four used the result is -1.
    EXPECT_EQ(1, findFreeInstructionSlot(table));
    table[1].set('A', 'P', "");
    table[3].set('A', 'P', "");
    EXPECT_EQ(-1, findFreeInstructionSlot(table));
}

class InstructionNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only A and C are in the map; any other op code is unknown to the lookups.
        names['A'] = TinstStruct{"A - Autosequence", 'A', false};
        names['C'] = TinstStruct{"C - Control", 'C', true};
    }
    // Registration is by pointer, so the map is withdrawn before the fixture destroys it.
    void TearDown() override { withdrawInstructionNames(&names); }
    TinstMap names;
};

// Every test that registers a map withdraws it, so nothing is registered here.
TEST(InstructionNamesUnset, LookupsFailBeforeRegistration)
{
    ASSERT_FALSE(instructionNamesRegistered());
    TInstr entry;
    entry.set('A', 'C', "");
    EXPECT_THROW(getInstrName(entry), InstructionNameError);
    try {
        // FAIL runs only if no exception came, so the test proves the throw and then checks its
        // message.
        getOpCodeName('C');
        FAIL();
    } catch (const InstructionNameError &e) {
        EXPECT_STREQ("Instruction Names Not Initialized", e.what());
    }
}

TEST_F(InstructionNamesTest, LookupsUseRegisteredMap)
{
    ASSERT_EQ(0, setInstructionNames(&names));
    TInstr entry;
    // getInstrName looks up the op code C, not the category B.
    entry.set('B', 'C', "x");
    EXPECT_EQ("C - Control", getInstrName(entry));
    EXPECT_EQ("A - Autosequence", getOpCodeName('A'));
}

TEST_F(InstructionNamesTest, UnknownOpCodeNeverChangesTheEntry)
{
    ASSERT_EQ(0, setInstructionNames(&names));
    std::vector<TInstr> table(1);
    table[0].set('B', 'Q', "x");
    const std::string before = recordBytes(table[0]);
    // An op code missing from the map gives its own letter as the name and leaves the entry's
    // bytes as they were, while getOpCodeName throws Invalid Op Code.
    EXPECT_EQ("Q", getInstrName(table[0]));
    EXPECT_EQ(before, recordBytes(table[0]));
    try {
        getOpCodeName('Q');
        FAIL();
    } catch (const InstructionNameError &e) {
        EXPECT_STREQ("Invalid Op Code", e.what());
    }
}

TEST_F(InstructionNamesTest, NullRegistrationKeepsPreviousMap)
{
    ASSERT_EQ(0, setInstructionNames(&names));
    // A null map is refused with -1 and the previous registration stays.
    EXPECT_EQ(-1, setInstructionNames(nullptr));
    EXPECT_EQ("C - Control", getOpCodeName('C'));
}

TEST_F(InstructionNamesTest, WithdrawOnlyEndsTheRegistrationInForce)
{
    // The copy differs only in C's name, so a lookup shows which map answers.
    TinstMap editorNames = names;
    editorNames['C'].name = "C - Editor";
    ASSERT_EQ(0, setInstructionNames(&names));
    ASSERT_EQ(0, setInstructionNames(&editorNames));
    // Withdrawing names, which is no longer in force, is ignored.
    withdrawInstructionNames(&names);
    EXPECT_EQ("C - Editor", getOpCodeName('C')) << "a stale withdrawal leaves the newer map in force";
    withdrawInstructionNames(&editorNames);
    EXPECT_FALSE(instructionNamesRegistered());
    EXPECT_THROW(getOpCodeName('C'), InstructionNameError);
}

} // namespace
