// "Data\dfx.dat" as the editors read and write it: the first 147 records in, 147 tests and three
// cleared records out, over the start of a file that must exist.

#include "tests/Defiraplan/DefiraFixture.h"

#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "tests/support/UnreadableFile.h"

using namespace defiratest;

namespace {

constexpr char ReadError[] = "Could not open proprietary instruction data file for reading.";
constexpr char WriteError[] = "Could not open proprietary instruction data file for writing.";

class TestTableTest : public DefiraTest {};

std::string clearedRecords(int count)
{
    const TDefInstr cleared;
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(cleared.bytes.begin(), cleared.bytes.end());
    return bytes;
}

} // namespace

TEST_F(TestTableTest, ReadsTheFirst147Records)
{
    const struct {
        const char *what;
        std::size_t size;
    } cases[] = {{"whole", 6600}, {"longer", 7000}, {"cut inside record 3", 100}, {"empty", 0}};
    std::string long7000 = tableImage() + std::string(400, 'x');
    for (const auto &c : cases) {
        writeFile("Data/dfx.dat", long7000.substr(0, c.size));
        std::vector<TDefInstr> tests(3);
        ASSERT_TRUE(readDefiraTests(tests)) << c.what;
        ASSERT_EQ(147u, tests.size()) << c.what;
        std::string expected = long7000.substr(0, std::min<std::size_t>(c.size, 147 * 44));
        expected.resize(147 * 44, '\0');
        std::string got;
        for (const TDefInstr &t : tests)
            got.append(t.bytes.begin(), t.bytes.end());
        EXPECT_EQ(expected, got) << c.what;
    }
}

TEST_F(TestTableTest, AMissingOrUnreadableFileLeavesNoTests)
{
    std::vector<TDefInstr> tests(5);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
        EXPECT_FALSE(readDefiraTests(tests));
    }
    EXPECT_TRUE(tests.empty());
    writeFile("Data/dfx.dat", tableImage());
    kvtest::UnreadableFile unreadable(path("Data/dfx.dat"));
    ASSERT_TRUE(unreadable.holds());
    kvtest::MessageBoxScript boxes;
    boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
    EXPECT_FALSE(readDefiraTests(tests));
}

TEST_F(TestTableTest, WritesTestsAndThreeClearedRecordsOverTheStart)
{
    std::string file = tableImage() + "TAIL";
    writeFile("Data/dfx.dat", file);
    std::vector<TDefInstr> tests;
    ASSERT_TRUE(readDefiraTests(tests));
    tests[146] = testOf('K', "LAST PROMPT");
    ASSERT_TRUE(writeDefiraTests(tests));
    std::string expected = file.substr(0, 146 * 44);
    expected.append(tests[146].bytes.begin(), tests[146].bytes.end());
    expected += clearedRecords(3) + "TAIL";
    EXPECT_EQ(expected, readFile("Data/dfx.dat"));
}

TEST_F(TestTableTest, NothingIsWrittenWithoutAFileOrWithoutTheWholeTable)
{
    std::vector<TDefInstr> tests(147);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(WriteError, "Error Opening File", kv::MB_ICONSTOP);
        EXPECT_FALSE(writeDefiraTests(tests));
    }
    EXPECT_FALSE(exists("Data/dfx.dat")) << "the table file is never created";

    writeFile("Data/dfx.dat", tableImage());
    for (const std::size_t count : {0u, 146u, 150u})
        EXPECT_FALSE(writeDefiraTests(std::vector<TDefInstr>(count))) << count;
    EXPECT_EQ(tableImage(), readFile("Data/dfx.dat"));
}
