// What closing the Saturix test table editor makes of "Data\sin.dat" as it found it, when nothing was
// edited: closing writes the 63 tests back, and nothing the file had is lost. Every byte stays where
// it was (the entries before and after the tests, anything past the table), and a short file gains
// zeros up to the end of the tests.

#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/FoundFiles.h"

using namespace saturixtest;

namespace {

class TableFileClose : public EditorTest {};

TEST_F(TableFileClose, ClosingWithoutAnEditLosesNothingTheFileHad)
{
    const std::string whole = testTable();
    const std::size_t testsEnd = SaturixTestsOffset + SaturixTestCount * Tsatinstr::Size;
    // Cut inside a test, and before the tests begin.
    for (const kvtest::FoundFile &file : kvtest::foundTables(whole, {1000, 300})) {
        SCOPED_TRACE(file.name);
        writeFile("Data/sin.dat", file.bytes);
        {
            TSaturixTableEditor editor(nullptr);
            editor.close();
        }
        const std::string expected = kvtest::tableAfterUnchangedWrite(file.bytes, testsEnd);
        EXPECT_EQ("", kvtest::firstDifference(expected, readFile("Data/sin.dat")));
    }
}

} // namespace
