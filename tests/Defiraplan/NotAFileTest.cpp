// The Defira test table "Data\dfx.dat": a pipe or a link to /dev/zero is a file that cannot be
// opened, at once; of a file far longer than the table only the table is read.

#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

class NotAFileTest : public kvtest::TempDirTest {};

TEST_F(NotAFileTest, TheTestTableIsNeitherWaitedForNorReadWhole)
{
    writeFile("Data/dfx.dat", std::string(DefiraTableSize, 'd'));
    const auto cannotOpen = [] {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        std::vector<TDefInstr> tests(1);
        EXPECT_FALSE(readDefiraTests(tests));
        EXPECT_TRUE(tests.empty());
    };
    // Of a terabyte that begins with the table, the tests it begins with, at once: a read of more than
    // the table would never end in time.
    std::string table;
    for (int k = 0; k < DefiraTableRecords; ++k)
        table += std::string(TDefInstr::Size, char('A' + k % 26));
    const auto tableRead = [&table] {
        std::vector<TDefInstr> tests;
        EXPECT_TRUE(readDefiraTests(tests));
        ASSERT_EQ(std::size_t(DefiraTestCount), tests.size());
        for (int t = 0; t < DefiraTestCount; ++t)
            EXPECT_EQ(table.substr(std::size_t(t) * TDefInstr::Size, TDefInstr::Size),
                      std::string(tests[std::size_t(t)].bytes.begin(), tests[std::size_t(t)].bytes.end()));
    };
    kvtest::expectEveryReaderEndsAtOnce(
        {{"dfx.dat", path("Data/dfx.dat"), {}, cannotOpen, tableRead, {}, 0, table}});
}

} // namespace
