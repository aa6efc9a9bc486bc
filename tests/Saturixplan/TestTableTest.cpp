// "Data\sin.dat": the 63 tests read from and written back over entries 13 to 75, with their boxes.

#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <algorithm>

namespace {

class TestTableTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    }

    static std::string fullTable()
    {
        std::string table(5280, '\0');
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = char(i * 7 % 253 + 1);
        return table;
    }
};

} // namespace

TEST_F(TestTableTest, TheTestsAreEntries13To75)
{
    const std::string table = fullTable();
    writeFile("Data/sin.dat", table);
    std::vector<Tsatinstr> tests(3);
    ASSERT_TRUE(readTestTable(tests));
    ASSERT_EQ(63u, tests.size());
    EXPECT_EQ(table.substr(572, 44), std::string(tests[0].bytes.begin(), tests[0].bytes.end()));
    EXPECT_EQ(table.substr(572 + 62 * 44, 44), std::string(tests[62].bytes.begin(), tests[62].bytes.end()));
}

TEST_F(TestTableTest, AShortFileGivesZerosWhereItEnds)
{
    writeFile("Data/sin.dat", fullTable().substr(0, 600));
    std::vector<Tsatinstr> tests;
    ASSERT_TRUE(readTestTable(tests));
    ASSERT_EQ(63u, tests.size());
    EXPECT_EQ(fullTable().substr(572, 28) + std::string(16, '\0'),
              std::string(tests[0].bytes.begin(), tests[0].bytes.end()));
    for (std::size_t t = 1; t < 63; ++t)
        EXPECT_TRUE(std::all_of(tests[t].bytes.begin(), tests[t].bytes.end(), [](std::uint8_t b) { return b == 0; }))
            << t;

    writeFile("Data/sin.dat", std::string(100, 'x'));
    ASSERT_TRUE(readTestTable(tests));
    EXPECT_EQ(63u, tests.size()) << "a file that ends before the tests gives 63 zero tests";
    EXPECT_EQ(Tsatinstr::Unknown, tests[0].getTestType());
}

TEST_F(TestTableTest, WritingBackChangesOnlyTheTests)
{
    const std::string table = fullTable() + "TAIL";
    writeFile("Data/sin.dat", table);
    std::vector<Tsatinstr> tests;
    ASSERT_TRUE(readTestTable(tests));
    ASSERT_TRUE(writeTestTable(tests));
    EXPECT_EQ(table, readFile("Data/sin.dat")) << "written back unchanged, the file is the same";

    tests[0].bytes[1] = 'E';
    tests[0].setTask("Leads");
    tests.resize(2); // the missing tests are written as zeros
    ASSERT_TRUE(writeTestTable(tests));
    const std::string written = readFile("Data/sin.dat");
    ASSERT_EQ(table.size(), written.size());
    EXPECT_EQ(table.substr(0, 572), written.substr(0, 572));
    EXPECT_EQ(table.substr(3344), written.substr(3344));
    std::vector<Tsatinstr> back;
    ASSERT_TRUE(readTestTable(back));
    EXPECT_EQ("Leads", back[0].getTask());
    EXPECT_EQ(std::string(44 * 61, '\0'), written.substr(572 + 2 * 44, 44 * 61));
}

TEST_F(TestTableTest, AMissingFileIsReportedAndNeverCreated)
{
    std::vector<Tsatinstr> tests(5);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        EXPECT_FALSE(readTestTable(tests));
    }
    EXPECT_TRUE(tests.empty());
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for writing.", "Error Opening File",
                     kv::MB_ICONSTOP);
        EXPECT_FALSE(writeTestTable(std::vector<Tsatinstr>(63)));
    }
    EXPECT_FALSE(exists("Data/sin.dat"));
}
