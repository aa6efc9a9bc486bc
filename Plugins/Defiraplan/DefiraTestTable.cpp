/*
 * Moves the Defira test table between the file and TDefInstr records as one block. Reading copies
 * the first 147 records out of a buffer the size of the whole table. Writing joins the editor's
 * 147 records, pads them with cleared records to the full table size, and updates the file from
 * offset 0.
 */
#include "Plugins/Defiraplan/DefiraTestTable.h"

#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include <algorithm>
#include <string>

std::string defiraTableFile()
{
    return kv::programPath("Data\\dfx.dat");
}

bool readDefiraTests(std::vector<TDefInstr> &tests)
{
    tests.clear();
    std::vector<std::uint8_t> buffer;
    if (!readTesterTable(defiraTableFile(), DefiraTableSize, buffer))
        return false;
    for (int t = 0; t < DefiraTestCount; ++t) {
        TDefInstr test;
        // Record t starts at t × 44, so the last one read (146) starts at byte 6424, and the three
        // records from byte 6468 on are never read.
        std::copy_n(buffer.begin() + std::ptrdiff_t(std::size_t(t) * TDefInstr::Size), TDefInstr::Size,
                    test.bytes.begin());
        tests.push_back(test);
    }
    return true;
}

bool writeDefiraTests(const std::vector<TDefInstr> &tests)
{
    // A partial list would put cleared records over tests the editor never held.
    if (tests.size() != std::size_t(DefiraTestCount))
        return false;
    std::vector<std::uint8_t> buffer;
    buffer.reserve(DefiraTableSize);
    for (const TDefInstr &test : tests)
        buffer.insert(buffer.end(), test.bytes.begin(), test.bytes.end());
    const TDefInstr cleared;
    // 147 records fill 6,468 bytes, so this loop adds three cleared records to reach 6,600.
    while (buffer.size() < DefiraTableSize)
        buffer.insert(buffer.end(), cleared.bytes.begin(), cleared.bytes.end());
    if (!updateExistingFile(defiraTableFile(), 0, buffer.data(), buffer.size())) {
        kv::messageBox("Could not open proprietary instruction data file for writing.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONSTOP);
        return false;
    }
    return true;
}
