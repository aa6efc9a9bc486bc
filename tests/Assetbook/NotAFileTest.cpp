// The equipment list's readers, the CSV import and the data import's note take a pipe or a link to
// /dev/zero as a file they cannot open, at once; a file of a terabyte of zeros ends at each reader's
// own bound, at once.

#include "Plugins/Assetbook/EquipCsv.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "tests/Assetbook/AssetbookFixture.h"
#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

namespace {

class NotAFile : public assetbooktest::AssetbookTest {};

TEST_F(NotAFile, TheListFilesAndTheImportTakeItAsAFileTheyCannotOpen)
{
    writeFile("Data/eq.dat", "\"A-100\",12\r\n");
    writeFile("Data/eqinfo.dat", "\"A-100\",\"Pump\",\"\",\"\",\"\",\"\",\"\"\r\n");
    writeFile("Data/eq.dat.import", importNoteText(readFile("Data/eq.dat")));
    writeFile("list.csv", "ID,Name\r\nB-200,Monitor\r\n");
    // A list that could not be read is kept as it was. A list file has no largest size: a terabyte
    // of zeros is read in pieces of a line, each dropped, until it has dropped more lines than the
    // list holds records; it is then refused like one with too many lines.
    const auto eq = [this](std::uint8_t result, std::size_t entriesAfter) {
        return [this, result, entriesAfter] {
            std::vector<_EQDAT> entries(1);
            EXPECT_EQ(result, readEqFile(entries, EquipRecordLimit, path("Data/eq.dat")));
            EXPECT_EQ(entriesAfter, entries.size());
        };
    };
    const auto eqInfo = [this](std::uint8_t result, std::size_t entriesAfter) {
        return [this, result, entriesAfter] {
            std::vector<_EQINFO> entries(1);
            EXPECT_EQ(result, readEqInfoFile(entries, EquipRecordLimit, path("Data/eqinfo.dat")));
            EXPECT_EQ(entriesAfter, entries.size());
        };
    };
    const auto import = [this] {
        const CsvImportOutcome outcome = CsvImportRun().run({path("list.csv"), ',', 2, false}, {1, 2, 0, 0, 0, 0, 0, 0}, 2);
        EXPECT_FALSE(outcome.opened);
        EXPECT_TRUE(outcome.records.empty());
    };
    // A file the user picks has no largest size; a terabyte of zeros is one line that never ends,
    // taken as the end of the text once it is longer than any line.
    const auto importZeros = [this] {
        const CsvImportOutcome outcome = CsvImportRun().run({path("list.csv"), ',', 1, false}, {1, 2, 0, 0, 0, 0, 0, 0}, 2);
        EXPECT_TRUE(outcome.opened);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_TRUE(outcome.records.empty());
    };
    // The note holds two short lines: a larger file is no note, and is not read.
    const auto notImported = [this] { EXPECT_FALSE(isImportedEqFile(path("Data/eq.dat"))); };
    kvtest::expectEveryReaderEndsAtOnce({
        {"eq.dat", path("Data/eq.dat"), {}, eq(ER1STFILENOTFOUND, 1), eq(EREXCEPTION, 0)},
        {"eqinfo.dat", path("Data/eqinfo.dat"), {}, eqInfo(ER1STFILENOTFOUND, 1), eqInfo(EREXCEPTION, 0)},
        {"a CSV file picked for the import", path("list.csv"), {}, import, importZeros},
        {"the data import's note", path("Data/eq.dat.import"), {}, notImported, notImported},
    });
    ASSERT_TRUE(isImportedEqFile(path("Data/eq.dat"))) << "the note as it was vouches for eq.dat";
}

} // namespace
