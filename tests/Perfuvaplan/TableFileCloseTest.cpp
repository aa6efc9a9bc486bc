// What closing the Perfuva test table editor makes of "Data\pfv.dat" as it found it, when nothing
// was edited: closing always writes the table back, and nothing the file had is lost. Every byte
// stays where it was (head slots, tests, anything past the table), a short file gains zeros up to the
// table's end, the empty slots after the 50 tests are written as empty slots every time, and a test
// whose channel byte is no channel digit (a slot the analyzer never wrote) reads, and is written, as
// channel 1, as the test record's rule has it.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "tests/support/FoundFiles.h"

#include <QApplication>

using namespace perfuvatest;

namespace {

constexpr std::size_t TableEnd = 5280;
constexpr std::size_t ClearedSlots = 220 + 50 * 88; // slots 105 to 119

// What the editor writes whatever the file held: the empty slots, and channel 1 where no channel
// digit stood.
std::map<std::size_t, std::string> writtenAnyway(const std::string &file)
{
    std::map<std::size_t, std::string> written;
    for (std::size_t offset = ClearedSlots; offset < TableEnd; offset += 44)
        written[offset] = std::string(2, '\0') + std::string(42, '\xFF');
    for (std::size_t channel = 220 + 47; channel < ClearedSlots; channel += 88) {
        const char digit = channel < file.size() ? file[channel] : '\0';
        if (digit < '1' || digit > '4')
            written[channel] = "1";
    }
    return written;
}

class TableFileClose : public PerfuvaTest {};

TEST_F(TableFileClose, ClosingWithoutAnEditLosesNothingTheFileHad)
{
    const std::string whole = perfuvaTable({perfuvaTest(TPerInstr::Rate, 1), perfuvaTest(TPerInstr::Volume, 2),
                                            perfuvaTest(TPerInstr::PCA, 1, "1.0", "5")});
    // Cut inside a test, and after the head slots.
    for (const kvtest::FoundFile &file : kvtest::foundTables(whole, {1000, 220})) {
        SCOPED_TRACE(file.name);
        writeFile("Data/pfv.dat", file.bytes);
        {
            TPerfuvaTableEditor editor(nullptr);
            editor.show();
            QApplication::processEvents();
        }
        const std::string expected = kvtest::tableAfterUnchangedWrite(file.bytes, TableEnd, writtenAnyway(file.bytes));
        EXPECT_EQ("", kvtest::firstDifference(expected, readFile("Data/pfv.dat")));
    }
}

} // namespace
