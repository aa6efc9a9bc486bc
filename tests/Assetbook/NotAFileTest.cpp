// The equipment list's readers and the CSV import take a pipe, a link to /dev/zero or a file larger
// than any of its kind as a file they cannot open, at once.

#include "Plugins/Assetbook/EquipCsv.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "tests/Assetbook/AssetbookFixture.h"
#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

namespace {

class NotAFile : public assetbooktest::AssetbookTest {};

TEST_F(NotAFile, TheListFilesAndTheImportTakeItAsAFileTheyCannotOpen)
{
    writeFile("Data/eq.dat", "\"A-100\",12\r\n");
    writeFile("Data/eqinfo.dat", "\"A-100\",\"Pump\",\"\",\"\",\"\",\"\",\"\"\r\n");
    writeFile("list.csv", "ID,Name\r\nB-200,Monitor\r\n");
    // A list that could not be read is kept as it was; one larger than a line of the longest piece
    // for each record the limit allows is refused like one with too many lines.
    const auto eq = [this](std::uint8_t result) {
        return [this, result] {
            std::vector<_EQDAT> entries(1);
            EXPECT_EQ(result, readEqFile(entries, EquipRecordLimit, path("Data/eq.dat")));
            EXPECT_EQ(1u, entries.size());
        };
    };
    const auto eqInfo = [this](std::uint8_t result) {
        return [this, result] {
            std::vector<_EQINFO> entries(1);
            EXPECT_EQ(result, readEqInfoFile(entries, EquipRecordLimit, path("Data/eqinfo.dat")));
            EXPECT_EQ(1u, entries.size());
        };
    };
    const auto import = [this] {
        const CsvImportOutcome outcome = CsvImportRun().run({path("list.csv"), ',', 2, false}, {1, 2, 0, 0, 0, 0, 0, 0}, 2);
        EXPECT_FALSE(outcome.opened);
        EXPECT_TRUE(outcome.records.empty());
    };
    kvtest::expectEveryReaderEndsAtOnce({
        {"eq.dat", path("Data/eq.dat"), {}, eq(ER1STFILENOTFOUND), eq(EREXCEPTION)},
        {"eqinfo.dat", path("Data/eqinfo.dat"), {}, eqInfo(ER1STFILENOTFOUND), eqInfo(EREXCEPTION)},
        {"a CSV file picked for the import", path("list.csv"), {}, import, import},
    });
}

} // namespace
