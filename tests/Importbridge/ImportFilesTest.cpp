// The import's steps on real files: the fixture account converted over a table with old category-Z
// entries, the files the saves write byte for byte, the boxes of bad files and the limits.

#include "tests/Importbridge/ImportbridgeFixture.h"

#include "INSTR/Categories.h"
#include "INSTR/InstrTable.h"
#include "Platform/FileSetWriter.h"
#include "Platform/Paths.h"
#include "Plugins/Importbridge/ReroduviLines.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <unistd.h>

using namespace importbridgetest;

namespace {

// Entry i of the table: old Z entries at 0, 2, 5; others' entries at 1, 3; 4 and 6 on empty.
std::vector<TInstr> mixedTable(std::size_t size)
{
    std::vector<TInstr> table(size);
    for (TInstr &instruction : table)
        instruction = entry('C', "OTHER");
    table[0] = entry('Z', "OLD Z");
    table[1] = entry('A', "KEEP A");
    table[2] = entry('Z', "OLD Z");
    table[3] = entry('B', "KEEP B");
    table[4].clear();
    table[5] = entry('Z', "OLD Z");
    table[6].clear();
    table[7] = entry('Z', "OLD Z NOT NEEDED");
    return table;
}

std::string record(char category, char opCode, const std::string &text)
{
    std::string bytes{category, opCode};
    bytes += text;
    bytes.resize(44, '\0');
    return bytes;
}

// Adds bytes at the end of the file, then zeros up to size, taking no room on the disk.
void grow(const std::string &file, const std::string &bytes, std::uint64_t size)
{
    std::FILE *stream = std::fopen(file.c_str(), "ab");
    ASSERT_NE(nullptr, stream) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
    EXPECT_EQ(0, ::ftruncate(::fileno(stream), static_cast<off_t>(size)));
    std::fclose(stream);
}

std::vector<TInstr> freeTable()
{
    std::vector<TInstr> table(MasterTableSize);
    for (TInstr &instruction : table)
        instruction.clear();
    return table;
}

} // namespace

class ImportFilesTest : public ImportbridgeTest {
protected:
    void SetUp() override
    {
        ImportbridgeTest::SetUp();
        useFixtureAccount(model);
        model.options.convert[6] = {7, 2, 0};
        writeFile("Data/catdes.dat", "A, Alpha\nZ, Old name\n");
    }

    // One saver's file landed alone: the saver's result, or 1 when the commit failed.
    int saveAlone(int (ReroduviImport::*saver)(kv::FileSetWriter &))
    {
        kv::FileSetWriter files;
        const int result = (model.*saver)(files);
        return result != 0 ? result : model.commitSaves(files) ? 0 : 1;
    }

    int convertAll()
    {
        const int items = model.convertCheckItems();
        const int lists = model.convertCheckLists();
        const int devices = model.convertEquipment();
        return items | lists | devices;
    }

    ReroduviImport model;
};

TEST_F(ImportFilesTest, FixtureAccountOverATableWithOldZEntries)
{
    model.table = mixedTable(1000);
    int steps = 0, yields = 0;
    model.stepProgress = [&steps] { ++steps; };
    model.processMessages = [&yields] { ++yields; };
    ASSERT_EQ(0, convertAll());
    EXPECT_EQ(5 + 3 + 3, steps);
    EXPECT_EQ(5 + 3, yields) << "check items and devices let the window breathe";

    // The old Z entries are emptied, the items take the first empty entries in file order.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 3, 5, 6, 7}), model.convertedItems);
    EXPECT_TRUE(model.table[7].isEmpty()) << "an old Z entry past the last item stays empty";
    EXPECT_EQ(0, model.table[7].category);

    ASSERT_EQ(0, saveAlone(&ReroduviImport::saveInstrTable));
    EXPECT_EQ(steps, 5 + 3 + 3 + 1) << "padding is one step";
    const std::string mit = fileBytes(path("Data/mit.dat"));
    ASSERT_EQ(45936u, mit.size());
    EXPECT_EQ(record('Z', 'E', "INSPECT POWER CORD"), mit.substr(0 * 44, 44));
    EXPECT_EQ(record('A', 'P', "KEEP A"), mit.substr(1 * 44, 44));
    EXPECT_EQ(record('Z', 'D', "5\tMINUTES"), mit.substr(2 * 44, 44));
    EXPECT_EQ(record('B', 'P', "KEEP B"), mit.substr(3 * 44, 44));
    EXPECT_EQ(record('Z', 'C', "LEAKAGE\t"), mit.substr(4 * 44, 44));
    EXPECT_EQ(record('Z', 'M', ""), mit.substr(5 * 44, 44));
    EXPECT_EQ(record('Z', 'A', "UT101"), mit.substr(6 * 44, 44));
    EXPECT_EQ(std::string("\0\0", 2) + std::string(41, '\xff') + std::string(1, '\0'), mit.substr(7 * 44, 44))
        << "emptied, in the empty form the table file keeps";
    EXPECT_EQ(record('C', 'P', "OTHER"), mit.substr(999 * 44, 44));
    const std::string padding = std::string("\0\0", 2) + std::string(41, ' ') + std::string(1, '\0');
    EXPECT_EQ(padding, mit.substr(1000 * 44, 44));
    EXPECT_EQ(padding, mit.substr(1043 * 44, 44));

    ASSERT_EQ(0, saveAlone(&ReroduviImport::saveTestProcs));
    const std::string asq = fileBytes(path("Data/testProc.asq"));
    ASSERT_EQ(162130u, asq.size());
    EXPECT_EQ(std::string("Test Procedures") + std::string(49, '\0') + std::string(64, '\0') + "\xf4\x01",
              asq.substr(0, 130));
    const auto procedure = [&asq](int n) { return asq.substr(130 + std::size_t(n - 1) * 324, 324); };
    const auto steps4 = [&procedure](int n) { return procedure(n).substr(132, 8); };
    EXPECT_EQ("ANNUAL CHECK" + std::string(29, ' ') + std::string(23, '\0'), procedure(1).substr(0, 64));
    EXPECT_EQ(std::string(64, '\0') + std::string("\0\0\x60\0", 4), procedure(1).substr(64, 68));
    EXPECT_EQ(std::string("\1\0\3\0\5\0\0\0", 8), steps4(1));
    EXPECT_EQ(std::string("\0\0\0\0\xff\xff\xff\xff", 8), steps4(2));
    EXPECT_EQ(std::string("\1\0\0\0\3\0\0\0", 8), steps4(3));
    for (int n : {4, 250, 500}) {
        EXPECT_EQ("(UNUSED)" + std::string(33, ' ') + std::string(23, '\0'), procedure(n).substr(0, 64)) << n;
        EXPECT_EQ(std::string("\0\0\xff\xff", 4), steps4(n).substr(0, 4)) << n;
    }

    ASSERT_EQ(0, saveAlone(&ReroduviImport::saveEquipList));
    EXPECT_EQ("\"ABC-123\",17\r\n\"XYZ\",7\r\n\"Q\",1\r\n", fileBytes(path("Data/eq.dat")));
    ASSERT_EQ(3u, model.equipRecords.size());
    EXPECT_EQ(std::string("XYZ") + std::string(14, ' ') + std::string("\0\7\0\xff\xff", 5),
              std::string(reinterpret_cast<const char *>(&model.equipRecords[1]), 22));
    EXPECT_EQ(1, model.equipRecords[2].testProc[0]) << "\"5, spare\" is no number";

    ASSERT_EQ(0, saveAlone(&ReroduviImport::updateCategoryFile));
    EXPECT_EQ("A, Alpha\r\nZ, Reroduvi32\r\n", fileBytes(path("Data/catdes.dat")));
}

TEST_F(ImportFilesTest, FixtureAccountOnFreeEntries)
{
    model.table.assign(1044, TInstr());
    for (TInstr &instruction : model.table)
        instruction.clear();
    ASSERT_EQ(0, convertAll());
    const char *texts[] = {"INSPECT POWER CORD", "5\tMINUTES", "LEAKAGE\t", "", "UT101"};
    const char opCodes[] = {'E', 'D', 'C', 'M', 'A'};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ('Z', model.table[i].category);
        EXPECT_EQ(opCodes[i], model.table[i].opCode);
        EXPECT_STREQ(texts[i], model.table[i].text);
    }
    const std::vector<std::vector<std::uint16_t>> procedures = {{1, 2, 3, 0}, {0, 0}, {1, 0, 2, 0}};
    for (std::size_t p = 0; p < procedures.size(); ++p)
        for (std::size_t s = 0; s < procedures[p].size(); ++s)
            EXPECT_EQ(procedures[p][s], model.procedures[p].steps[s]) << p << " " << s;
    EXPECT_TRUE(model.procedures[3].isUnused());
    ASSERT_TRUE(model.equipLines);
    EXPECT_EQ((std::vector<std::string>{"\"ABC-123\",17\r\n", "\"XYZ\",7\r\n", "\"Q\",1\r\n"}), *model.equipLines);
}

TEST_F(ImportFilesTest, ACancelBeforeAConversionChangesNothing)
{
    model.table = mixedTable(1044);
    model.convertedItems = {9};
    model.cancel = true;
    EXPECT_EQ(-1, model.convertCheckItems());
    EXPECT_EQ(-1, model.convertCheckLists());
    EXPECT_EQ(-1, model.convertEquipment());
    EXPECT_EQ('Z', model.table[0].category);
    EXPECT_EQ((std::vector<std::uint32_t>{9}), model.convertedItems);
    EXPECT_TRUE(model.procedures[0].isUnused());
    EXPECT_FALSE(model.equipLines);
    EXPECT_EQ(0, saveAlone(&ReroduviImport::saveEquipList)) << "no list yet: nothing to write";
    EXPECT_FALSE(exists("Data/eq.dat"));
}

TEST_F(ImportFilesTest, CancelDuringTheItemsStopsAtTheNextLine)
{
    model.table.assign(1044, TInstr());
    for (TInstr &instruction : model.table)
        instruction.clear();
    model.processMessages = [this] { model.cancel = model.convertedItems.size() == 2; };
    EXPECT_EQ(-1, model.convertCheckItems());
    EXPECT_EQ(2u, model.convertedItems.size());
}

TEST_F(ImportFilesTest, ReadsCountedWithAndWithoutAFinalLineBreak)
{
    std::vector<std::string> lines = {"MTEXPORT.ITM"};
    for (int i = 1; i <= 10; ++i)
        lines.push_back(std::to_string(i) + ", B, Item");
    model.itmPath = path("count.itm");
    writeLines("count.itm", lines, true);
    EXPECT_EQ(12, model.countItmLines()) << "11 lines and the read that meets the end";
    writeLines("count.itm", lines, false);
    EXPECT_EQ(11, model.countItmLines());
    writeFile("count.itm", "MTEXPORT.ITM\n1, B, a\n2, B, b\n3, B, c\n4, B, d\n5, B, e\n6, B, f\n7, B, g\n8, B, h\n"
                           "9, B, i\n10, B, j\n");
    EXPECT_EQ(12, model.countItmLines()) << "LF alone ends a line as well";
    writeFile("count.itm", "");
    EXPECT_EQ(1, model.countItmLines());
    writeFile("count.itm", std::string(5000, 'x'));
    EXPECT_EQ(2, model.countItmLines()) << "a long line is read in pieces of 4,095 characters";
    writeFile("count.itm", std::string(4095, 'x'));
    EXPECT_EQ(2, model.countItmLines()) << "a full piece has not met the end yet";
    model.itmPath = path("missing.itm");
    EXPECT_EQ(-1, model.countItmLines());

    // Ten items and a final line break need eleven free entries; without it ten.
    model.itmPath = path("count.itm");
    model.table.assign(11, entry('A'));
    for (int i = 0; i < 10; ++i)
        model.table[static_cast<std::size_t>(i)] = entry('Z');
    writeLines("count.itm", lines, true);
    EXPECT_EQ(10, model.countFreeSlots());
    EXPECT_FALSE(model.roomForCheckItems());
    writeLines("count.itm", lines, false);
    EXPECT_TRUE(model.roomForCheckItems());
    model.table[10].clear();
    writeLines("count.itm", lines, true);
    EXPECT_TRUE(model.roomForCheckItems());

    // Reads of zeros after the last line, where the export's end was never written, ask for no room:
    // the file counts as it counts without them.
    for (const bool finalLineBreak : {true, false}) {
        writeLines("count.itm", lines, finalLineBreak);
        const int without = model.countItmLines();
        writeFile("count.itm", readFile("count.itm") + std::string(10000, '\0'));
        EXPECT_EQ(without, model.countItmLines()) << "final line break " << finalLineBreak;
    }
    writeLines("count.itm", lines, true);
    writeFile("count.itm", readFile("count.itm") + std::string(10000, '\0'));
    EXPECT_TRUE(model.roomForCheckItems()) << "eleven free entries take ten items and a line break followed by zeros";
}

TEST_F(ImportFilesTest, ALongerInstructionFileIsCutTo1044Entries)
{
    ASSERT_EQ(0, writeInstructionFile(std::vector<TInstr>(1100, entry('Z')), path("Data/mit.dat")));
    ASSERT_EQ(0, model.readInstrFile());
    EXPECT_EQ(1044u, model.table.size());
    EXPECT_EQ(1044, model.countFreeSlots()) << "entries past 1043 are not counted as room";
    ASSERT_EQ(0, model.convertCheckItems());
    ASSERT_EQ(0, saveAlone(&ReroduviImport::saveInstrTable));
    EXPECT_EQ(45936u, fileBytes(path("Data/mit.dat")).size());

    QFile::remove(QString::fromStdString(path("Data/mit.dat")));
    EXPECT_EQ(-1, model.readInstrFile());
    EXPECT_EQ(1044u, model.table.size()) << "kept as it was";
}

TEST_F(ImportFilesTest, FilesThatCannotBeReadGetTheirBoxes)
{
    model.table.assign(1044, entry('Z'));
    model.itmPath = path("Reroduvi32/DN0000/missing.itm");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open file\n" + model.itmPath, "Error opening file", kv::MB_ICONSTOP);
        EXPECT_EQ(-1, model.convertCheckItems());
        EXPECT_EQ(kv::MB_TASKMODAL, boxes.shown().at(0).flags & kv::MB_TASKMODAL);
    }
    EXPECT_EQ('Z', model.table[0].category) << "nothing changed in the table";

    struct Case {
        const char *file;
        std::string content;
        const char *text;
    } cases[] = {
        {"bad.itm", "MTEXPORT.ITM \r\n1, B, x\r\n", "MTEXPORT.ITM format incorrect"},
        {"bad.itm", "mtexport.itm\r\n", "MTEXPORT.ITM format incorrect"},
        {"bad.itm", "", "MTEXPORT.ITM format incorrect"},
        {"bad.lst", "MTEXPORT.ITM\r\n", "MTEXPORT.LST format incorrect"},
        {"bad.lst", std::string("\0MTEXPORT.LST", 13), "MTEXPORT.LST format incorrect"},
        {"bad.idn", " MTEXPORT.IDN\n", "MTEXPORT.IDN format incorrect"},
    };
    for (const Case &c : cases) {
        writeFile(c.file, c.content);
        model.itmPath = model.lstPath = model.idnPath = path(c.file);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.text, "Error converting", kv::MB_ICONSTOP);
        const std::string ending = std::string(c.file).substr(4);
        EXPECT_EQ(-1, ending == "itm" ? model.convertCheckItems()
                                      : ending == "lst" ? model.convertCheckLists() : model.convertEquipment());
    }
    EXPECT_TRUE(model.procedures[0].isUnused());
    EXPECT_FALSE(model.equipLines) << "the previous equipment lists unchanged";

    model.lstPath = path("none.lst");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not open file\n" + model.lstPath, "Error opening file", kv::MB_ICONSTOP);
    EXPECT_EQ(-1, model.convertCheckLists());
}

TEST_F(ImportFilesTest, CheckListsStopAtAnEmptyLineOrAfter500)
{
    model.convertedItems = {4, 5};
    writeLines("lists.lst", {"MTEXPORT.LST", "", "1, After the gap, 1"});
    model.lstPath = path("lists.lst");
    ASSERT_EQ(0, model.convertCheckLists());
    EXPECT_TRUE(model.procedures[0].isUnused());

    std::vector<std::string> lines = {"MTEXPORT.LST"};
    for (int i = 1; i <= 600; ++i)
        lines.push_back(std::to_string(i) + ", List " + std::to_string(i) + ", 2");
    writeLines("lists.lst", lines);
    int steps = 0;
    model.stepProgress = [&steps] { ++steps; };
    ASSERT_EQ(0, model.convertCheckLists());
    EXPECT_EQ(500, steps);
    EXPECT_EQ("LIST 500", model.procedures[499].titleText().substr(0, 8));
    EXPECT_EQ(5, model.procedures[499].steps[0]);
    EXPECT_EQ(500u, model.procedures.size());
}

TEST_F(ImportFilesTest, DevicesToTheEndOfTheListAndNoFurther)
{
    model.idnPath = path("devices.idn");
    writeLines("devices.idn", {"MTEXPORT.IDN"});
    ASSERT_EQ(0, model.convertEquipment());
    ASSERT_EQ(0, saveAlone(&ReroduviImport::saveEquipList));
    EXPECT_EQ("", fileBytes(path("Data/eq.dat"))) << "only the first line: an empty list";

    writeLines("devices.idn", {"MTEXPORT.IDN", "PUMP 1, 3", "PUMP 1, 3", "", "LATER, 4"});
    ASSERT_EQ(0, model.convertEquipment());
    EXPECT_EQ((std::vector<std::string>{"\"PUMP 1\",3\r\n", "\"PUMP 1\",3\r\n"}), *model.equipLines)
        << "duplicates are kept; an empty line ends the list";

    // A device named like the title of the procedure it calls ends the list there.
    model.procedures[2].setUnused();
    const std::string title(model.procedures[2].title, 41);
    writeLines("devices.idn", {"MTEXPORT.IDN", "A, 3", title + ", 3", "B, 3"});
    ASSERT_EQ(0, model.convertEquipment());
    EXPECT_EQ(1u, model.equipLines->size());
    writeLines("devices.idn", {"MTEXPORT.IDN", "A, 3", title + ", 999", title + ", 0", "B, 3"});
    ASSERT_EQ(0, model.convertEquipment());
    EXPECT_EQ(4u, model.equipLines->size()) << "numbers outside 1-500 name no procedure";
}

TEST_F(ImportFilesTest, MoreDevicesThanTheAnalyzerHoldsAreCut)
{
    std::string bytes = "MTEXPORT.IDN\r\n";
    for (int i = 0; i <= 18432; ++i)
        bytes += "D" + std::to_string(i) + ", 2\r\n";
    writeFile("devices.idn", bytes);
    model.idnPath = path("devices.idn");
    kvtest::MessageBoxScript boxes;
    boxes.expect("The equipment list holds more than 18432 devices.\nOnly the first 18432 were imported.",
                 "Equipment list too long", kv::MB_ICONWARNING);
    ASSERT_EQ(0, model.convertEquipment());
    EXPECT_EQ(18432u, model.equipRecords.size());
    EXPECT_EQ(18432u, model.equipLines->size());
    EXPECT_EQ("\"D18431\",2\r\n", model.equipLines->back());
}

// An export file has no largest size: each conversion reads to its own bound (the table's room, 500
// check lists, the first empty line, the analyzer's 18,432 devices) and leaves the rest unread.
TEST_F(ImportFilesTest, ExportFilesOfAnySizeAreReadToTheirOwnBound)
{
    // Larger than a header and 18,432 lines of 4,095 characters and their line ends.
    constexpr std::uint64_t largerThanAnyList = std::uint64_t{EquipRecordLimit + 1} * 4096 + 1;
    grow(model.lstPath, "\r\n", largerThanAnyList);
    grow(model.idnPath, "\r\n", largerThanAnyList);
    model.table = mixedTable(1000);
    ASSERT_EQ(0, convertAll());
    EXPECT_EQ("ANNUAL CHECK", model.procedures[0].titleText().substr(0, 12));
    EXPECT_TRUE(model.procedures[3].isUnused());
    ASSERT_EQ(3u, model.equipLines->size());
    EXPECT_EQ("\"Q\",1\r\n", model.equipLines->back());
}

// An export whose end was never written, on a sparse file: its lines, or its header alone, then
// zeros to a terabyte, 4,095 to a read and no line end. The zeros are empty lines: the check items
// skip them, and they end the check lists and the devices, so each file converts what it converts
// without them, at once. The room check leaves them out: the ITM asks for the room it asks without
// them.
TEST_F(ImportFilesTest, ZerosToATerabyteAfterAnExportFileAddNothing)
{
    int steps = 0;
    model.stepProgress = [&steps] { ++steps; };
    // The files the conversions save, and the steps they took.
    const auto converted = [this, &steps] {
        model.table = freeTable();
        steps = 0;
        EXPECT_EQ(0, convertAll());
        EXPECT_EQ(0, saveAlone(&ReroduviImport::saveInstrTable));
        EXPECT_EQ(0, saveAlone(&ReroduviImport::saveTestProcs));
        EXPECT_EQ(0, saveAlone(&ReroduviImport::saveEquipList));
        std::vector<std::string> files{std::to_string(steps)};
        for (const char *file : {"Data/mit.dat", "Data/testProc.asq", "Data/eq.dat"})
            files.push_back(fileBytes(path(file)));
        return files;
    };
    struct Row {
        std::string ReroduviImport::*file;
        const char *header;
        bool headerAlone;
    };
    const Row rows[] = {
        {&ReroduviImport::itmPath, ItmHeader, false}, {&ReroduviImport::lstPath, LstHeader, false},
        {&ReroduviImport::idnPath, IdnHeader, false}, {&ReroduviImport::itmPath, ItmHeader, true},
        {&ReroduviImport::lstPath, LstHeader, true},  {&ReroduviImport::idnPath, IdnHeader, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.header) + (row.headerAlone ? ", its header alone" : ", its lines"));
        useFixtureAccount(model);
        const std::string &file = model.*row.file;
        if (row.headerAlone)
            writeFile(file.substr(dir().size()), std::string(row.header) + "\r\n");
        const std::vector<std::string> withoutZeros = converted();
        const int readsWithoutZeros = model.countItmLines();

        grow(file, "", std::uint64_t{1} << 40);
        const kvtest::Watchdog watchdog(std::string(row.header) + " of a terabyte", std::chrono::seconds(20));
        const std::vector<std::string> withZeros = converted();
        EXPECT_EQ(withoutZeros[0], withZeros[0]) << "steps";
        EXPECT_TRUE(withoutZeros == withZeros) << "the same files saved";
        if (row.file == &ReroduviImport::itmPath) {
            EXPECT_EQ(readsWithoutZeros, model.countItmLines());
            EXPECT_TRUE(model.roomForCheckItems());
        }
    }
}

// A line's text ends at its first zero byte, as the zero-filled buffer the export files are read
// into holds it: the rest of the line is not text, and the next line starts after its line end. A
// line longer than a read comes in several, each a line: zeros that fill one are an empty line.
TEST_F(ImportFilesTest, ALinesTextEndsAtItsFirstZeroByte)
{
    using namespace std::string_literals;
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<std::string> devices;
    } cases[] = {
        {"zeros after the header", "MTEXPORT.IDN\0\0junk\r\nABC-123, 17\r\n"s, {"\"ABC-123\",17\r\n"}},
        {"a zero in a line", "MTEXPORT.IDN\r\nABC-123, 17\0, 99\r\nXYZ, 7\0\r\nQ, 5\r\n"s,
         {"\"ABC-123\",17\r\n", "\"XYZ\",7\r\n", "\"Q\",5\r\n"}},
        {"a line of zeros", "MTEXPORT.IDN\r\nABC-123, 17\r\n\0\0\0\r\nXYZ, 7\r\n"s, {"\"ABC-123\",17\r\n"}},
        {"zeros through the next read", "MTEXPORT.IDN\r\nABC-123, 17"s + std::string(5000, '\0') + "\r\nXYZ, 7\r\n",
         {"\"ABC-123\",17\r\n"}},
        {"a zero in the first of a long line's reads",
         "MTEXPORT.IDN\r\nABC-123, 17\0"s + std::string(4083, 'x') + "XYZ, 7\r\nQ, 5\r\n",
         {"\"ABC-123\",17\r\n", "\"XYZ\",7\r\n", "\"Q\",5\r\n"}},
        {"a header cut by a zero", "MTEXPORT.I\0DN\r\nABC-123, 17\r\n"s, {}},
    };
    model.idnPath = path("devices.idn");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("devices.idn", c.bytes);
        if (c.devices.empty()) {
            kvtest::MessageBoxScript boxes;
            boxes.expect("MTEXPORT.IDN format incorrect", "Error converting", kv::MB_ICONSTOP);
            EXPECT_EQ(-1, model.convertEquipment());
            continue;
        }
        ASSERT_EQ(0, model.convertEquipment());
        EXPECT_EQ(c.devices, *model.equipLines);
    }

    // The header line and the check lists and items read alike.
    writeFile("lists.lst", "MTEXPORT.LST\0\r\n1, Annual check, 1\0, 2\r\n\0\r\n2, Later, 1\r\n"s);
    model.lstPath = path("lists.lst");
    model.convertedItems = {7, 8};
    ASSERT_EQ(0, model.convertCheckLists());
    EXPECT_EQ("ANNUAL CHECK", model.procedures[0].titleText().substr(0, 12));
    EXPECT_EQ((std::vector<std::uint16_t>{7, 0}),
              std::vector<std::uint16_t>(model.procedures[0].steps, model.procedures[0].steps + 2));
    EXPECT_TRUE(model.procedures[1].isUnused()) << "a line of zeros ends the lists";
    writeFile("items.itm", "MTEXPORT.ITM\0\0\r\n\0\0\0\r\n1, B, Inspect\0 case\r\n"s + std::string(9000, '\0') +
                               "\r\n2, I, Look\r\n");
    model.itmPath = path("items.itm");
    model.table = freeTable();
    ASSERT_EQ(0, model.convertCheckItems());
    ASSERT_EQ(2u, model.convertedItems.size()) << "lines of zeros are skipped";
    EXPECT_STREQ("INSPECT", model.table[0].text);
    EXPECT_STREQ("LOOK", model.table[1].text);
}

TEST_F(ImportFilesTest, SavesReportTheirFailure)
{
    model.table.assign(10, entry('A'));
    model.equipLines = std::make_unique<std::vector<std::string>>(1, "\"A\",1\r\n");
    for (const char *file : {"Data/mit.dat", "Data/testProc.asq", "Data/eq.dat"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path(file)))) << "a folder in the file's place";
    kv::FileSetWriter files;
    EXPECT_EQ(-1, model.saveInstrTable(files));
    EXPECT_NE(0, model.saveTestProcs(files));
    EXPECT_EQ(-1, model.saveEquipList(files));
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not save file\n" + path("Data/mit.dat") + "\n\nImport aborted.", "Error saving file",
                 kv::MB_ICONSTOP);
    EXPECT_FALSE(model.commitSaves(files)) << "the first file that failed is named";
    boxes.verify();
}

TEST_F(ImportFilesTest, AFileCutShortWithItsWriterSoundLandsNothing)
{
    writeFile("Data/mit.dat", "old table");
    writeFile("Data/testProc.asq", "old procedures");
    model.table.assign(10, entry('A'));
    model.procedures.resize(65536); // one more than the file's count can hold
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not save file\n" + path("Data/testProc.asq") + "\n\nImport aborted.", "Error saving file",
                 kv::MB_ICONSTOP);
    EXPECT_FALSE(model.saveAll());
    boxes.verify();
    EXPECT_EQ("old table", fileBytes(path("Data/mit.dat")));
    EXPECT_EQ("old procedures", fileBytes(path("Data/testProc.asq")));
    EXPECT_EQ("A, Alpha\nZ, Old name\n", fileBytes(path("Data/catdes.dat")));
}

TEST_F(ImportFilesTest, CategoryFileBoxes)
{
    QFile::remove(QString::fromStdString(path("Data/catdes.dat")));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("An error occurred opening the category designator file.", "Could not open category file",
                     kv::MB_ICONSTOP);
        kv::FileSetWriter files;
        EXPECT_EQ(-1, model.updateCategoryFile(files));
        EXPECT_TRUE(model.commitSaves(files)) << "left out of the files saved";
    }
    EXPECT_FALSE(exists("Data/catdes.dat")) << "not written";

    // The file reads, but no new file can be written: the writer meets the size limit.
    writeFile("Data/catdes.dat", "A, Alpha\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred writing to the category designator file.", "Could not write to category file",
                 kv::MB_ICONSTOP);
    {
        kvtest::FileSizeLimit limit(4);
        ASSERT_TRUE(limit.active());
        kv::FileSetWriter files;
        EXPECT_EQ(0, model.updateCategoryFile(files));
        EXPECT_FALSE(model.commitSaves(files));
    }
    EXPECT_EQ("A, Alpha\n", fileBytes(path("Data/catdes.dat"))) << "kept whole";
}
