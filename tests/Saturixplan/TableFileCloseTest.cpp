// What closing the Saturix test table editor makes of "Data\sin.dat" as it found it, when nothing was
// edited: closing writes the 63 tests back, and nothing the file had is lost. Every byte stays where
// it was (the entries before and after the tests, anything past the table), and a short file gains
// zeros up to the end of the tests.

#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/TableFileBytes.h"

using namespace saturixtest;

namespace {

class TableFileClose : public EditorTest {};

TEST_F(TableFileClose, ClosingWithoutAnEditLosesNothingTheFileHad)
{
    const std::string whole = testTable();
    const std::size_t testsEnd = SaturixTestsOffset + SaturixTestCount * Tsatinstr::Size;
    const struct {
        const char *name;
        std::string bytes;
    } files[] = {
        {"whole", whole},
        {"cut inside a test", whole.substr(0, 1000)},
        {"ending before the tests", whole.substr(0, 300)},
        {"empty", ""},
        {"with bytes past the table", whole + "user's notes"},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        writeFile("Data/sin.dat", file.bytes);
        {
            TSaturixTableEditor editor(nullptr);
            editor.close();
        }
        EXPECT_EQ("", kvtest::firstDifference(kvtest::tableAfterUnchangedWrite(file.bytes, testsEnd), readFile("Data/sin.dat")));
    }
}

} // namespace
