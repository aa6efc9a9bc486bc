// A tester's test table file "Data\pfv.dat", read by the editors and updated in place: a pipe or a
// link to /dev/zero is a file that cannot be opened, at once. Of a longer file only the table is
// read, and the update goes over its start without reading the rest.

#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class NotAFileTest : public kvtest::TempDirTest {};

TEST_F(NotAFileTest, TheTableFileIsNeitherWaitedForNorReadWhole)
{
    const std::string table(5280, 't');
    writeFile("Data/pfv.dat", table);
    const std::string file = path("Data/pfv.dat");
    const auto read = [file] {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        std::vector<std::uint8_t> image;
        EXPECT_FALSE(readTesterTable(file, 5280, image));
        EXPECT_EQ(std::vector<std::uint8_t>(5280, 0), image);
    };
    // Of a file one byte longer than the table, the table and nothing else.
    const auto readTable = [file, &table] {
        std::vector<std::uint8_t> image;
        EXPECT_TRUE(readTesterTable(file, 5280, image));
        EXPECT_EQ(std::vector<std::uint8_t>(table.begin(), table.end()), image);
    };
    const std::uint8_t bytes[] = {1, 2, 3};
    const auto update = [file, &bytes] { EXPECT_FALSE(updateExistingFile(file, 0, bytes, sizeof bytes)); };
    const auto updateOversized = [file, &bytes] {
        EXPECT_TRUE(updateExistingFile(file, 0, bytes, sizeof bytes));
        EXPECT_EQ(std::uintmax_t(1) << 40, std::filesystem::file_size(file)) << "its size kept";
    };
    kvtest::expectEveryReaderEndsAtOnce({
        {"pfv.dat, the editors' read", file, {}, read, readTable, {}, table.size(), table},
        {"pfv.dat, the update in place", file, {}, update, updateOversized},
    });
    EXPECT_EQ(table, readFile("Data/pfv.dat"));
}

} // namespace
