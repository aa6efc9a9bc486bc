/*
 * Moves the 63 Saturix test records between the table file and memory. readTestTable reads the
 * file up to the end of the tests and cuts the records out from behind the entries ahead of them.
 * writeTestTable packs the records into one block and passes it to updateExistingFile at the
 * tests' offset.
 */
#include "Plugins/Saturixplan/SaturixTestTable.h"

#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include <algorithm>
#include <string>

namespace {

// The tests' bytes are 63 records laid back to back, each Tsatinstr::Size long.
constexpr std::size_t TestBytes = SaturixTestCount * Tsatinstr::Size;

} // namespace

std::string saturixTableFile()
{
    return kv::programPath("Data\\sin.dat");
}

bool readTestTable(std::vector<Tsatinstr> &table)
{
    table.clear();
    // The tests stand behind the table's first entries; nothing past them is read.
    std::vector<std::uint8_t> image;
    if (!readTesterTable(saturixTableFile(), SaturixTestsOffset + TestBytes, image))
        return false;
    // The entries ahead of the tests are dropped, so record t starts at t * Tsatinstr::Size in
    // buffer.
    const std::vector<std::uint8_t> buffer(image.begin() + std::ptrdiff_t(SaturixTestsOffset), image.end());
    for (int t = 0; t < SaturixTestCount; ++t) {
        Tsatinstr test;
        std::copy_n(buffer.begin() + std::ptrdiff_t(t * Tsatinstr::Size), Tsatinstr::Size, test.bytes.begin());
        table.push_back(test);
    }
    return true;
}

bool writeTestTable(const std::vector<Tsatinstr> &table)
{
    std::vector<std::uint8_t> buffer(TestBytes, 0);
    // Records past 63 are ignored, and missing ones leave zeros in the buffer.
    for (std::size_t t = 0; t < table.size() && t < std::size_t(SaturixTestCount); ++t)
        std::copy(table[t].bytes.begin(), table[t].bytes.end(), buffer.begin() + std::ptrdiff_t(t * Tsatinstr::Size));
    // A failed update shows the message box here and returns false.
    if (!updateExistingFile(saturixTableFile(), SaturixTestsOffset, buffer.data(), buffer.size())) {
        kv::messageBox("Could not open proprietary instruction data file for writing.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONSTOP);
        return false;
    }
    return true;
}
