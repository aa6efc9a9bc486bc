// What closing the Defira test table editor makes of "Data\dfx.dat" as it found it, when nothing was
// edited: closing always writes the table back, and nothing the file had is lost. Every byte of the
// 147 tests stays where it was, so does anything past the table, a short file gains zeros up to the
// table's end, and only the last three records are written cleared every time.

#include "tests/Defiraplan/DefiraFixture.h"

#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"
#include "tests/support/FoundFiles.h"

using namespace defiratest;

namespace {

std::map<std::size_t, std::string> clearedRecords()
{
    const TDefInstr cleared;
    std::map<std::size_t, std::string> records;
    for (int r = DefiraTestCount; r < DefiraTableRecords; ++r)
        records[std::size_t(r) * TDefInstr::Size] = std::string(cleared.bytes.begin(), cleared.bytes.end());
    return records;
}

class TableFileClose : public DefiraTest {};

TEST_F(TableFileClose, ClosingWithoutAnEditLosesNothingTheFileHad)
{
    const std::string whole = tableImage();
    // Cut inside a test.
    for (const kvtest::FoundFile &file : kvtest::foundTables(whole, {1000})) {
        SCOPED_TRACE(file.name);
        writeFile("Data/dfx.dat", file.bytes);
        { TDefiraTableEditor editor(nullptr); }
        const std::string expected = kvtest::tableAfterUnchangedWrite(file.bytes, DefiraTableSize, clearedRecords());
        EXPECT_EQ("", kvtest::firstDifference(expected, readFile("Data/dfx.dat")));
    }
}

} // namespace
