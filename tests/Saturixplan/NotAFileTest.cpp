// The Saturix test table "Data\sin.dat" and the pulse oximeter files, taken as files that cannot be
// opened when they are a pipe or a link to /dev/zero, at once; of a table file far longer than the
// table only what the reader takes is read, and a pulse oximeter file is read line by line until a
// run of zeros that no line end ends.

#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"
#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace saturixtest;

const char *const CannotOpenTable = "Could not open proprietary instruction data file for reading.";

class NotAFileTest : public EditorTest {
protected:
    std::unique_ptr<TSaturixAutoseqEditor> open()
    {
        auto editor = std::make_unique<TSaturixAutoseqEditor>(nullptr, &record, &sequence);
        editor->show();
        return editor;
    }

    Tsatautoseq record;
    int sequence = 1;
};

TEST_F(NotAFileTest, TheTestTableAndThePulseOximeterListsEndAtOnce)
{
    writeFile("Data/sin.dat", testTable());
    addFirmwareFiles();
    const auto tableBox = [](bool shown, std::function<void()> read) {
        return [shown, read] {
            kvtest::MessageBoxScript boxes;
            if (shown)
                boxes.expect(CannotOpenTable, "Error Opening File", kv::MB_ICONSTOP);
            read();
        };
    };
    const auto tests = [](bool read) {
        return [read] {
            std::vector<Tsatinstr> table;
            EXPECT_EQ(read, readTestTable(table));
            EXPECT_EQ(read ? 63u : 0u, table.size());
        };
    };
    // The editor is built once on the files as they are (its form takes far longer than a read), then
    // reads again what it read when it was built.
    const std::unique_ptr<TSaturixAutoseqEditor> editor = open();
    ASSERT_EQ(63u, editor->tests.size());
    const auto setUpEntries = [&editor](bool read) {
        return [&editor, read] {
            editor->loadInstrTable();
            EXPECT_EQ(read ? 63u : 0u, editor->tests.size());
        };
    };
    // The second file serves firmware 2.0, the fourth item; its models fill the list when chosen.
    ASSERT_EQ(4, editor->cbFirmware->count());
    const auto models = [&editor] {
        editor->cbFirmware->setCurrentIndex(3);
        editor->cbFirmwareChange();
        EXPECT_EQ(0, editor->cbPulseOx->count());
    };
    const auto modelsBeforeTheZeros = [&editor] {
        editor->cbFirmware->setCurrentIndex(3);
        editor->cbFirmwareChange();
        ASSERT_EQ(1, editor->cbPulseOx->count());
        EXPECT_EQ("Maker - Model", editor->cbPulseOx->itemText(0).toStdString());
    };
    // Of a terabyte that begins with the table, the reader reads the table as far as the last test and
    // the editor as far as the table's end, at once: a read of more would never end in time.
    kvtest::expectEveryReaderEndsAtOnce({
        {"sin.dat, the test table", path("Data/sin.dat"), {}, tableBox(true, tests(false)), tableBox(false, tests(true)),
         {}, 0, testTable()},
        {"sin.dat, the set-up entries of the editor", path("Data/sin.dat"), {}, tableBox(true, setUpEntries(false)),
         tableBox(false, setUpEntries(true)), {}, 0, testTable()},
        // No largest size: a model line, then a terabyte of zeros that no line end ever ends.
        {"SaturixVeroFW20.dat, the models of firmware 2.0", path("Data/SaturixVeroFW20.dat"), {}, models,
         modelsBeforeTheZeros, {}, 0, "\"Maker\",\"Model\",\"7\"\r\n"},
    });
}

} // namespace
