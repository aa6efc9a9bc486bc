// Loading and saving "Data\mit.dat" through the shared store: a file that is there but cannot be
// read is left alone until the table changes; a missing one is created at the first save.

#include "INSTR/InstrTable.h"
#include "INSTR/InstrTableStore.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/UnreadableFile.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr char CorruptList[] = "Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.";

class InstrTableStoreTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("Data/placeholder", "");
    }

    static std::vector<TInstr> tableWith(int index, const char *text)
    {
        std::vector<TInstr> table(MasterTableSize);
        table[static_cast<std::size_t>(index)].set('A', 'P', text);
        return table;
    }

    std::string fileHolding(const std::vector<TInstr> &table) const
    {
        EXPECT_EQ(0, writeInstructionFile(table, path("scratch.dat")));
        return readFile("scratch.dat");
    }

    // Loads while the file cannot be read, expecting the warning.
    int loadUnreadable(InstrTableStore &store, std::vector<TInstr> &table) const
    {
        kvtest::UnreadableFile unreadable(path("Data/mit.dat"));
        EXPECT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect(CorruptList, "Instruction List Error", kv::MB_ICONSTOP);
        return store.loadInstrTable(table);
    }

    InstrTableStore store;
};

TEST_F(InstrTableStoreTest, AMissingFileIsCreatedAtTheFirstSave)
{
    std::vector<TInstr> table(MasterTableSize);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(CorruptList, "Instruction List Error", kv::MB_ICONSTOP);
        EXPECT_EQ(-1, store.loadInstrTable(table));
    }
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
    EXPECT_EQ(fileHolding(std::vector<TInstr>(MasterTableSize)), readFile("Data/mit.dat"));
}

TEST_F(InstrTableStoreTest, AnUnreadableFileIsUntouchedUntilAnEditAndWrittenAfterIt)
{
    const std::string onDisk = fileHolding(tableWith(7, "The user's own table"));
    writeFile("Data/mit.dat", onDisk);

    // At construction a frame's table is 1044 empty entries; a failed load keeps them.
    std::vector<TInstr> table(MasterTableSize);
    EXPECT_EQ(-1, loadUnreadable(store, table));
    EXPECT_TRUE(sameInstructionTable(std::vector<TInstr>(MasterTableSize), table));

    for (int savePoint = 0; savePoint < 2; ++savePoint) {
        EXPECT_EQ(InstrTableStore::KeptUnreadableFile, store.saveInstrTable(table));
        EXPECT_EQ(onDisk, readFile("Data/mit.dat")) << "save point " << savePoint;
    }

    table[3].set('B', 'M', "Edited");
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
    EXPECT_EQ(fileHolding(table), readFile("Data/mit.dat"));
    // Written once, the file is the table's again: an undone edit is written too.
    table[3].clear();
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
    EXPECT_EQ(fileHolding(table), readFile("Data/mit.dat"));
}

TEST_F(InstrTableStoreTest, AFileThatTurnsUnreadableKeepsTheTableLoadedBeforeAndIsNotOverwrittenByIt)
{
    writeFile("Data/mit.dat", fileHolding(tableWith(1, "Loaded first")));
    std::vector<TInstr> table(MasterTableSize);
    ASSERT_EQ(0, store.loadInstrTable(table));
    const std::string replaced = fileHolding(tableWith(2, "Written by another plug-in"));
    writeFile("Data/mit.dat", replaced);

    EXPECT_EQ(-1, loadUnreadable(store, table));
    EXPECT_STREQ("Loaded first", table[1].text) << "the table keeps what it held";
    EXPECT_EQ(InstrTableStore::KeptUnreadableFile, store.saveInstrTable(table));
    EXPECT_EQ(replaced, readFile("Data/mit.dat"));
}

TEST_F(InstrTableStoreTest, AGoodLoadEndsTheKeeping)
{
    // The file holds what the failed load left, so only the good load can end the keeping.
    writeFile("Data/mit.dat", fileHolding(std::vector<TInstr>(MasterTableSize)));
    std::vector<TInstr> table(MasterTableSize);
    EXPECT_EQ(-1, loadUnreadable(store, table));
    ASSERT_EQ(0, store.loadInstrTable(table));
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
}

// A table file of any size loads; the entries past the table's make it one the table cannot hold
// whole, so it is kept until an edit and then beside the new file. A terabyte costs neither time to
// load nor room to keep.
TEST_F(InstrTableStoreTest, AFileOfAnySizeLoadsAndIsKeptUntilAnEdit)
{
    const std::string start = fileHolding(tableWith(5, "Far past the table"));
    kvtest::putSparseFile(path("Data/mit.dat"), std::uint64_t(1) << 40, start);
    std::vector<TInstr> table;
    const auto loadStart = std::chrono::steady_clock::now();
    EXPECT_EQ(0, store.loadInstrTable(table)) << "no box: the file is read";
    EXPECT_LT(std::chrono::steady_clock::now() - loadStart, std::chrono::seconds(1));
    ASSERT_EQ(MasterTableSize, table.size());
    EXPECT_STREQ("Far past the table", table[5].text);

    EXPECT_EQ(InstrTableStore::KeptUnreadableFile, store.saveInstrTable(table));
    EXPECT_FALSE(exists("Data/mit.dat.bad"));
    table[6].set('B', 'M', "Edited");
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
    EXPECT_EQ(fileHolding(table), readFile("Data/mit.dat"));
    struct stat kept {};
    ASSERT_EQ(0, ::stat(path("Data/mit.dat.bad").c_str(), &kept));
    EXPECT_EQ(std::uint64_t(1) << 40, static_cast<std::uint64_t>(kept.st_size));
}

TEST_F(InstrTableStoreTest, AFailedWriteIsReported)
{
    std::vector<TInstr> table(MasterTableSize);
    writeFile("Data/mit.dat/blocker", "");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occured while backing up the master instruction table", "File Error", kv::MB_ICONSTOP);
    EXPECT_EQ(InstrTableStore::WriteFailed, store.saveInstrTable(table));
    EXPECT_EQ(kv::MB_TASKMODAL, boxes.shown().at(0).flags & kv::MB_TASKMODAL);
}

} // namespace

// The store knows whether the table differs from its file: after a load or a save they agree; an
// edit, or a save that failed, leaves the table unsaved until a save succeeds.
TEST_F(InstrTableStoreTest, UnsavedFollowsLoadsEditsAndSaves)
{
    ASSERT_EQ(0, writeInstructionFile(tableWith(2, "On file"), path("Data/mit.dat")));
    std::vector<TInstr> table;
    ASSERT_EQ(0, store.loadInstrTable(table));
    EXPECT_FALSE(store.unsaved(table));
    table[5].set('B', 'M', "Edited");
    EXPECT_TRUE(store.unsaved(table));
    {
        kvtest::UnreadableFile unwritable(path("Data"));
        kvtest::MessageBoxScript boxes;
        boxes.expect("An error occured while backing up the master instruction table", "File Error",
                     kv::MB_ICONSTOP);
        EXPECT_EQ(InstrTableStore::WriteFailed, store.saveInstrTable(table));
    }
    table[5] = TInstr();
    EXPECT_TRUE(store.unsaved(table)) << "the failed save is still owed";
    EXPECT_EQ(InstrTableStore::Written, store.saveInstrTable(table));
    EXPECT_FALSE(store.unsaved(table));
}
