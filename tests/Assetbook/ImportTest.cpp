// The CSV import: splitting lines, the run over spreadsheet files and broken ones, the mapping and
// options dialogs, and the whole wizard from the frame.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/EquipCsv.h"
#include "Plugins/Assetbook/TEquipRecImport.h"
#include "Plugins/Assetbook/TEquipRecImportDup.h"
#include "Plugins/Assetbook/TEquipRecImportOptions.h"
#include "Plugins/Assetbook/TImportProgress.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace assetbooktest;

namespace {

// Wraps splitLine, which fills its vector with an empty slot 0 followed by the fields, so that
// index n is column n, and returns the field count; the helper checks that shape and hands back
// only the fields, so a case compares against a plain list.
std::vector<std::string> split(std::string_view line, char delimiter, bool quotes)
{
    std::vector<std::string> fields;
    const int count = splitLine(line, delimiter, quotes, fields);
    // The size is the count plus the unused slot: "A1,,Acme" gives a count of 3 and four entries.
    EXPECT_EQ(fields.size(), static_cast<std::size_t>(count) + 1);
    EXPECT_EQ("", fields[0]);
    return std::vector<std::string>(fields.begin() + 1, fields.end());
}

using Fields = std::vector<std::string>;

// Fixture whose helpers feed the import run directly, without the dialogs, and write CSV files for
// it to read.
class Import : public AssetbookTest {
protected:
    // Columns: device ID 1, description 2, manufacturer 3, model 4, custom 1 from 5, procedure 6.
    static std::array<int, CsvFieldCount> standardColumns() { return {1, 2, 3, 4, 5, 0, 0, 6}; }

    // Builds a fresh CsvImportRun for each call. columns gives, for each record field, the 1-based
    // file column it comes from, or 0 for none. startRowColumns is the field count of the start
    // row, and later lines are judged malformed against it.
    CsvImportOutcome run(const std::string &file, const std::array<int, CsvFieldCount> &columns, int startRowColumns,
                         int startRow = 1, char delimiter = ',', bool quotes = false,
                         std::function<bool(std::string &)> duplicate = {})
    {
        CsvImportRun importRun;
        importRun.duplicate = std::move(duplicate);
        // The braces hold, in order, file, delimiter, start row and quotes. The start row is
        // 1-based, so 2 skips a title line.
        CsvImportOptions options{file, delimiter, startRow, quotes};
        return importRun.run(options, columns, startRowColumns);
    }
    // Writes the bytes under name and returns path(name), the full path the run and the dialogs
    // take.
    std::string csv(const std::string &name, const std::string &bytes)
    {
        writeFile(name, bytes);
        return path(name);
    }
    // Field 0 of a record is its device ID, so this lists the IDs in the order the run kept them.
    static std::vector<std::string> ids(const CsvImportOutcome &outcome)
    {
        std::vector<std::string> list;
        for (const TequipRec &r : outcome.records)
            list.push_back(r.field(0));
        return list;
    }
};

} // namespace

// Without quote handling, spaces around a field are trimmed. A trailing delimiter adds no empty
// field, while a leading one does. An empty line gives none, quote marks stay as text and a
// trailing CR is dropped. With a space delimiter, two spaces give an empty field between them.
TEST(SplitLine, WithoutQuotes)
{
    struct Case {
        const char *line;
        char delimiter;
        Fields fields;
    };
    const Case cases[] = {
        {"A1, Pump ,Acme", ',', {"A1", "Pump", "Acme"}},
        {"A1,,Acme", ',', {"A1", "", "Acme"}},
        {"A1,Pump,", ',', {"A1", "Pump"}},
        {",A1", ',', {"", "A1"}},
        {"", ',', {}},
        {"\"A1\",\"Pump\"", ',', {"\"A1\"", "\"Pump\""}},
        {"A1 Pump  Acme", ' ', {"A1", "Pump", "", "Acme"}},
        {"A1\tPump, large\tAcme", '\t', {"A1", "Pump, large", "Acme"}},
        {"A1|Pump|Acme", '|', {"A1", "Pump", "Acme"}},
        {"A1;Pump, large;Acme", ';', {"A1", "Pump, large", "Acme"}},
        {"A1#Pump#Acme", '#', {"A1", "Pump", "Acme"}},
        {"A1,Pump\r", ',', {"A1", "Pump"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fields, split(c.line, c.delimiter, false)) << c.line;
}

// With quotes on, the marks are removed and a doubled mark inside them becomes one. Spaces outside
// the marks are dropped, a delimiter inside marks is text, and an empty field between two quoted
// ones keeps its column.
TEST(SplitLine, WithQuotes)
{
    struct Case {
        const char *line;
        char delimiter;
        Fields fields;
    };
    const Case cases[] = {
        // All fields quoted: as before.
        {"\"A1\",\"Pump, large\",\"Acme\"", ',', {"A1", "Pump, large", "Acme"}},
        {"", ',', {}},
        // Unquoted values keep their place (they used to vanish and shift later columns).
        {"\"A1\",5,\"Acme\"", ',', {"A1", "5", "Acme"}},
        {"A1,Pump", ',', {"A1", "Pump"}},
        // An unclosed mark runs to the line's end.
        {"\"A1\",\"Pump", ',', {"A1", "Pump"}},
        {"\"12\"\" screen\",\"x\"", ',', {"12\" screen", "x"}},
        {" \"A1\" ; \"B;2\" ;7", ';', {"A1", "B;2", "7"}},
        {"\"A1\",,\"C\"", ',', {"A1", "", "C"}},
        {"\"A1\"\t\"Pump\"", '\t', {"A1", "Pump"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fields, split(c.line, c.delimiter, true)) << c.line;
}

// One fixture is split by commas and the other by semicolons; both are read from row 2 with quotes
// on and must give the same values. The six file columns map onto device ID, description,
// manufacturer, model, custom field and procedure.
TEST_F(Import, SpreadsheetFilesLandInTheRightFields)
{
    for (const auto &[file, delimiter] : {std::pair{"spreadsheet-comma.csv", ','}, std::pair{"spreadsheet-semicolon.csv", ';'}}) {
        SCOPED_TRACE(file);
        const CsvImportOutcome outcome =
            run(kvtest::fixturePath(std::string("Assetbook/csv/") + file), standardColumns(), 6, 2, delimiter, true);
        ASSERT_EQ(3u, outcome.records.size());
        const TequipRec &first = outcome.records[0];
        // Fields 0 to 4 follow the first five column-map entries; testProcedure comes from the
        // last entry, column 6.
        EXPECT_STREQ("ICU-0001", first.field(0));
        EXPECT_STREQ("Infusion pump, large", first.field(1));
        EXPECT_STREQ("Medline", first.field(2));
        EXPECT_STREQ("IP-7", first.field(3));
        EXPECT_STREQ("Ward 3", first.field(4));
        EXPECT_EQ(12, first.testProcedure());
        EXPECT_STREQ("Defibrillator 'AED'", outcome.records[1].field(1)) << "a doubled mark is one; stored as '";
        EXPECT_FALSE(outcome.malformed);
        EXPECT_FALSE(outcome.truncated);
    }
    // The byte-order mark is not part of the first field.
    std::vector<std::string> fields;
    // Reads the first line raw through the same reader the run uses; fields[1] is the first field
    // because slot 0 is the empty one.
    CsvLineReader reader(kvtest::fixturePath("Assetbook/csv/spreadsheet-comma.csv"));
    bool cut = false;
    splitLine(reader.next(cut), ',', true, fields);
    EXPECT_EQ("Device ID", fields[1]);
}

// IDs are compared without regard to case, and an ID over 17 characters is cut to 17 first. So
// "abcdefghijklmnopq-2" clashes with the kept "ABCDEFGHIJKLMNOPQ", though the callback is shown
// the uncut text. The callback may rename through its argument and return true, or return false to
// skip; a new name that is itself taken is offered again.
TEST_F(Import, DuplicatesAreRenamedOrSkipped)
{
    const std::string file = csv("dup.csv", "ab12,one\nAB12,two\nABCDEFGHIJKLMNOPQ-1,three\nabcdefghijklmnopq-2,four\n"
                                            "ab12,five\nX,six\n");
    std::vector<std::string> asked;
    int call = 0;
    // Calls in order: AB12 becomes X. The long twin becomes ab12, which is taken, so it is asked
    // again as ab12 and becomes Q-2. Then "ab12,five" is skipped, and so is "X,six", which now
    // clashes with the renamed X.
    const auto answer = [&](std::string &id) {
        asked.push_back(id);
        switch (call++) {
        case 0: id = "X"; return true;    // AB12 renamed
        case 1: id = "ab12"; return true; // the 17-character twin renamed to a taken ID: asked again
        case 2: id = "Q-2"; return true;
        default: return false;            // "ab12,five" and "X,six" skipped
        }
    };
    // Start row 1 means there is no title line; only device ID and description are mapped.
    const CsvImportOutcome outcome = run(file, {1, 2, 0, 0, 0, 0, 0, 0}, 2, 1, ',', false, answer);
    EXPECT_EQ((std::vector<std::string>{"AB12", "abcdefghijklmnopq-2", "ab12", "ab12", "X"}), asked);
    EXPECT_EQ((std::vector<std::string>{"ab12", "X", "ABCDEFGHIJKLMNOPQ", "Q-2"}), ids(outcome));
    // The two IDs cut to 17 characters are what make the outcome truncated.
    EXPECT_TRUE(outcome.truncated);
}

TEST_F(Import, ProceduresMalformedLinesAndBrokenFiles)
{
    // "abc", 0, 501 and a missing field each become procedure 1, " 7 " is read as 7 once trimmed,
    // and 500 is kept, so only 1 to 500 is taken as given.
    const std::string procs = csv("p.csv", "A,abc\nB,0\nC,501\nD, 7 \nE,500\nF\n");
    const CsvImportOutcome outcome = run(procs, {1, 0, 0, 0, 0, 0, 0, 2}, 2);
    std::vector<int> numbers;
    for (const TequipRec &r : outcome.records)
        numbers.push_back(r.testProcedure());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 7, 500, 1}), numbers);
    EXPECT_TRUE(outcome.malformed) << "F has one field where the start row had two";

    // Empty lines, a short line, no ID, an unclosed mark, a NUL, a CR-only line end, a 100,000-character
    // line cut (and marked), and no final line feed.
    const CsvImportOutcome broken = run(kvtest::fixturePath("Assetbook/csv/broken.csv"), {1, 2, 0, 0, 0, 0, 0, 0}, 2, 2);
    // Start row 2 skips the fixture's title line; the expected IDs leave out the lines that give
    // no device.
    EXPECT_EQ((std::vector<std::string>{"A1", "A2", "A3", "A", "A6", "A7"}), ids(broken));
    // The fifth kept record, A6, is expected to have a description of exactly 63 characters.
    EXPECT_EQ(std::string(63, 'x'), broken.records[4].field(1));
    EXPECT_TRUE(broken.malformed);

    struct Case {
        const char *name;
        std::string bytes;
        int startRow;
    };
    // None of these gives a record: a file with no bytes, a title line that start row 2 skips, and
    // a start row beyond the only line.
    const Case empty[] = {{"empty", "", 1}, {"header only", "ID,Desc\r\n", 2}, {"start past the end", "A,1\n", 5}};
    for (const Case &c : empty)
        EXPECT_TRUE(run(csv("e.csv", c.bytes), {1, 2, 0, 0, 0, 0, 0, 0}, 2, c.startRow).records.empty()) << c.name;
    // A path with no file is reported through opened, not just as an empty result.
    EXPECT_FALSE(run(path("missing.csv"), standardColumns(), 6).opened);
}

TEST_F(Import, TheLimitIsReportedOnlyWhenMoreFollow)
{
    // exact holds EquipRecordLimit devices, N0 upward. It is followed by an empty line and a line
    // with an empty ID, neither of them a device, so the limit is met but not passed. Only the
    // EXTRA line in more is a device past the limit, and only then is moreThanLimit set.
    std::string exact, more;
    for (std::uint32_t i = 0; i < EquipRecordLimit; ++i)
        exact += "N" + std::to_string(i) + "\n";
    more = exact + "\n,\nEXTRA\n";
    const CsvImportOutcome atLimit = run(csv("exact.csv", exact + "\n,\n"), {1, 0, 0, 0, 0, 0, 0, 0}, 1);
    EXPECT_EQ(EquipRecordLimit, atLimit.records.size());
    EXPECT_FALSE(atLimit.moreThanLimit) << "exactly 18,432 devices";
    const CsvImportOutcome over = run(csv("more.csv", more), {1, 0, 0, 0, 0, 0, 0, 0}, 1);
    EXPECT_EQ(EquipRecordLimit, over.records.size());
    EXPECT_TRUE(over.moreThanLimit);

    // Looking for a further device still heeds Cancel: the lines without one may be many.
    CsvImportRun cancelledRun;
    std::uint32_t asked = 0;
    // The callback answers false on its first EquipRecordLimit + 1 calls and true on the next.
    // Expecting exactly EquipRecordLimit + 2 calls means the run checks it while passing the
    // thousand empty lines, and stops at the first true.
    cancelledRun.cancelled = [&asked] { return ++asked > EquipRecordLimit + 1; };
    const CsvImportOutcome cancelled =
        cancelledRun.run({csv("tail.csv", exact + std::string(1000, '\n') + "EXTRA\n"), ',', 1, false},
                         {1, 0, 0, 0, 0, 0, 0, 0}, 1);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(EquipRecordLimit + 2, asked);
}

// A file the user picks has no largest size: the import reads until it has taken the list's 18,432
// devices and leaves the rest unread.
TEST_F(Import, AnExportOfAnySizeImportsItsFirst18432Devices)
{
    // An ordinary export of 100,000 devices: a 40-byte title line and lines of 780 bytes, each made
    // from one pattern with its numbers put in place.
    const std::string title = "Device,Name,Maker,Model,Room,Procedure\r\n";
    // Each line is 780 bytes: "DEV000000," (10), then 743 d's, then ",Medline,IP-7,Ward
    // 00,000\r\n" (27). ward points just past "Ward " and procedure just past the last comma,
    // where the numbers go.
    const std::string pattern = "DEV000000," + std::string(743, 'd') + ",Medline,IP-7,Ward 00,000\r\n";
    const std::size_t ward = pattern.find("Ward ") + 5, procedure = pattern.rfind(',') + 1;
    ASSERT_EQ(40u, title.size());
    ASSERT_EQ(780u, pattern.size());
    // Writes value as digits from right to left with leading zeros. For example, 432 in 3 digits
    // gives "432" and 7 in 2 digits gives "07"; a wider value keeps only its low digits.
    const auto putNumber = [](char *at, int value, int digits) {
        for (int d = digits - 1; d >= 0; --d, value /= 10)
            at[d] = static_cast<char>('0' + value % 10);
    };
    std::string bytes = title;
    // Sized once for the title plus 100,000 lines, 78,000,040 bytes, and then filled in place.
    bytes.resize(title.size() + 100000 * pattern.size());
    for (int i = 0; i < 100000; ++i) {
        char *line = bytes.data() + title.size() + static_cast<std::size_t>(i) * pattern.size();
        std::memcpy(line, pattern.data(), pattern.size());
        // Offset 3 is just after "DEV". Line i gets the ID DEV100000 + i, ward i % 40 and
        // procedure i % 500 + 1, so the last one imported, i = 18431, has DEV118431, Ward 31 and
        // 432.
        putNumber(line + 3, 100000 + i, 6);
        putNumber(line + ward, i % 40, 2);
        putNumber(line + procedure, i % 500 + 1, 3);
    }
    ASSERT_EQ(78000040u, bytes.size());
    const std::string file = csv("export.csv", bytes);
    // Empties the local copy of the file so it is not held alongside the import.
    bytes = std::string();
    // The mapping dialog takes its column choices from the Import section of Assetbook.ini, so
    // these saved columns map all six fields without the combos being touched.
    kv::TIniFile ini(path("Assetbook.ini"));
    for (const auto &[key, column] : {std::pair{"DeviceID", "1"}, {"Desc", "2"}, {"Make", "3"}, {"Model", "4"},
                                      {"Custom1", "5"}, {"TestProc", "6"}})
        ini.WriteString("Import", key, column);
    // One old record; after the import the list starts at DEV100000 and holds only imported
    // devices, so the old one is replaced.
    std::vector<TequipRec> records{record({"OLD"}, 1)};
    int result = -1;
    TEquipRecImport dialog(nullptr, {file, ',', 2, false}, &records, &result);
    EXPECT_EQ("Found 6 columns", dialog.LabelNumOfColumns->text().toStdString());
    ASSERT_TRUE(dialog.BtnImport->isEnabled());
    {
        // Both scripts are in place before BtnImportClick, so the limit warning and the progress
        // dialog it opens are answered for the user.
        kvtest::MessageBoxScript boxes;
        boxes.expect("More than 18432 equipment records were found.\nOnly the first 18432 records were imported.",
                     "Equipment records exceeded", kv::MB_ICONWARNING);
        kvtest::ModalScript dialogs;
        dialogs.expect("TImportProgress", [](QDialog &d) { kvtest::child<QPushButton>(d, "BtnOK")->click(); });
        dialog.BtnImportClick();
    }
    ASSERT_EQ(EquipRecordLimit, records.size());
    EXPECT_STREQ("DEV100000", records.front().field(0));
    EXPECT_STREQ("DEV118431", records.back().field(0));
    EXPECT_STREQ("Ward 31", records.back().field(4));
    EXPECT_EQ(432, records.back().testProcedure());
    QFile::remove(QString::fromStdString(file));

    // The largest file an earlier version took (a line for each record and one more, each 4,095
    // characters and its line feed), and one empty line after it.
    const std::string longLine = "N00000," + std::string(CsvLineReader::CsvLineLength - 7, 'x') + "\n";
    // Each line holds "N", a five-digit number, a comma and x's up to CsvLineReader::CsvLineLength
    // characters, then its line feed. The buffer starts as all line feeds, so the one byte past
    // the EquipRecordLimit + 1 lines is the trailing empty line: 18,433 lines of 4,096 bytes plus
    // 1 gives 75,501,569.
    std::string longest(std::size_t{EquipRecordLimit + 1} * longLine.size() + 1, '\n');
    for (std::uint32_t i = 0; i <= EquipRecordLimit; ++i) {
        char *line = longest.data() + i * longLine.size();
        std::memcpy(line, longLine.data(), longLine.size());
        // Line i gets the ID N and i in five digits, from N00000 to N18432; the last, N18432, is
        // the one past the limit.
        putNumber(line + 1, static_cast<int>(i), 5);
    }
    ASSERT_EQ(75501569u, longest.size());
    const CsvImportOutcome outcome = run(csv("longest.csv", longest), {1, 2, 0, 0, 0, 0, 0, 0}, 2);
    QFile::remove(QString::fromStdString(path("longest.csv")));
    EXPECT_TRUE(outcome.opened);
    ASSERT_EQ(EquipRecordLimit, outcome.records.size());
    EXPECT_STREQ("N18431", outcome.records.back().field(0));
    EXPECT_TRUE(outcome.moreThanLimit);
    EXPECT_FALSE(outcome.malformed) << "every line held its 4,095 characters whole";
}

// A run of characters without a line feed longer than any line is the end of what can be text: the
// reader stops there and the run says the data may be malformed. A shorter run is one long line,
// cut, and the lines after it are read.
TEST_F(Import, ALineThatNeverEndsIsTheEndOfTheText)
{
    // head, then a run of zeros of the given length that takes no room on the disk, then tail.
    const auto sparse = [this](const std::string &name, const std::string &head, std::uint64_t zeros,
                               const std::string &tail) {
        // Writes the head, then either sets the file's length to head plus zeros with ftruncate or
        // writes the tail at that offset with pwrite. Either way the gap reads as zero bytes, and
        // on a file system with sparse files it takes no disk space, so a terabyte file can be
        // made.
        writeFile(name, head);
        std::FILE *file = std::fopen(path(name).c_str(), "r+b");
        EXPECT_NE(nullptr, file);
        // If the file fails to open, the expectation above records it and the path is still
        // returned.
        if (!file)
            return path(name);
        if (tail.empty())
            EXPECT_EQ(0, ::ftruncate(::fileno(file), static_cast<off_t>(head.size() + zeros)));
        else
            EXPECT_EQ(static_cast<ssize_t>(tail.size()),
                      ::pwrite(::fileno(file), tail.data(), tail.size(), static_cast<off_t>(head.size() + zeros)));
        std::fclose(file);
        return path(name);
    };
    struct Case {
        const char *name;
        std::uint64_t zeros;
        std::string tail;
        std::vector<std::string> ids;
        bool malformed;
    };
    // The zero bytes hold no line feed, so the run of zeros is read as one line. At
    // CsvLineReader::LongestLine it ends at the tail's line feed and B follows. One zero more and
    // the reader stops there: B is never read and the outcome is malformed. The terabyte case has
    // no tail and must end after A in the same way.
    const Case cases[] = {
        // A line without a device ID, passed over as any such line.
        {"a line as long as any", CsvLineReader::LongestLine, "\nB,y\n", {"A", "B"}, false},
        {"a line longer than any", CsvLineReader::LongestLine + 1, "\nB,y\n", {"A"}, true},
        {"a terabyte", std::uint64_t{1} << 40, "", {"A"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The head gives a title, skipped by start row 2, and device A; each case rewrites
        // long.csv.
        const std::string file = sparse("long.csv", "ID,Desc\nA,x\n", c.zeros, c.tail);
        const CsvImportOutcome outcome = run(file, {1, 2, 0, 0, 0, 0, 0, 0}, 2, 2);
        EXPECT_EQ(c.ids, ids(outcome));
        EXPECT_EQ(c.malformed, outcome.malformed);
    }
    // The mapping dialog reads its start row and no further.
    std::vector<TequipRec> records;
    int result = -1;
    // Start row 1 makes the title the line read for columns, with a terabyte of zeros after it;
    // finding two columns means the dialog stopped after that line.
    TEquipRecImport dialog(nullptr, {sparse("long.csv", "ID,Desc\n", std::uint64_t{1} << 40, ""), ',', 1, false},
                           &records, &result);
    EXPECT_EQ("Found 2 columns", dialog.LabelNumOfColumns->text().toStdString());
}

TEST_F(Import, TheMappingDialog)
{
    // The first line has 2 fields; the second has 5 fields and a 20-character ID.
    const std::string two = csv("two.csv", "A1,Pump\nABCDEFGHIJKLMNOPQRST,Monitor,x,y,z\n");
    int result = -1;
    std::vector<TequipRec> records;
    {
        // Start row 3 is past both lines, so there are no columns: the device-ID combo holds a
        // single entry and Import stays off.
        TEquipRecImport dialog(nullptr, {two, ',', 3, false}, &records, &result);
        EXPECT_EQ("Found 0 columns", dialog.LabelNumOfColumns->text().toStdString()) << "the third read meets the end";
        EXPECT_EQ(1, dialog.combos[CsvDeviceId]->count());
        EXPECT_FALSE(dialog.BtnImport->isEnabled());
    }
    // Saves a mapping of device ID from column 7 and description from column 2; the next dialog
    // reads it.
    kv::TIniFile(path("Assetbook.ini")).WriteString("Import", "DeviceID", "7");
    kv::TIniFile(path("Assetbook.ini")).WriteString("Import", "Desc", "2");
    {
        TEquipRecImport dialog(nullptr, {two, ',', 2, false}, &records, &result);
        EXPECT_EQ("Found 5 columns", dialog.LabelNumOfColumns->text().toStdString());
        EXPECT_EQ(0, dialog.combos[CsvDeviceId]->currentIndex()) << "column 7 of 5";
        // Column 7 does not exist, so the combo falls to index 0, which maps nothing, and Import
        // is enabled only once a device-ID column is chosen.
        EXPECT_FALSE(dialog.BtnImport->isEnabled());
        EXPECT_EQ("Monitor", dialog.previews[CsvDescription]->text().toStdString());
        // The preview and the Import button are checked after cbChange, the handler for that
        // combo, has run.
        dialog.combos[CsvDeviceId]->setCurrentIndex(1);
        dialog.cbChange(CsvDeviceId);
        EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", dialog.previews[CsvDeviceId]->text().toStdString()) << "whole after a change";
        EXPECT_TRUE(dialog.BtnImport->isEnabled());
        EXPECT_TRUE(kvtest::usabilityProblems(dialog).empty());
        // Back ends the dialog with result 2 and keeps the chosen column, as the next dialog
        // shows.
        dialog.BtnBackClick();
        EXPECT_EQ(2, result);
    }
    {
        TEquipRecImport dialog(nullptr, {two, ',', 2, false}, &records, &result);
        EXPECT_EQ(1, dialog.combos[CsvDeviceId]->currentIndex()) << "Back kept the mapping";
        // On opening, the preview shows the ID cut to 17 characters; after a change it showed all
        // 20.
        EXPECT_EQ("ABCDEFGHIJKLMNOPQ", dialog.previews[CsvDeviceId]->text().toStdString()) << "17 on opening";
    }
    {
        // A one-field file gets the singular "column"; Cancel ends the dialog with result 1.
        TEquipRecImport dialog(nullptr, {csv("one.csv", "A1\n"), ',', 1, false}, &records, &result);
        EXPECT_EQ("Found 1 column", dialog.LabelNumOfColumns->text().toStdString());
        dialog.BtnCancelClick();
        EXPECT_EQ(1, result);
    }
}

// The options dialog saves its settings to the Import section of Assetbook.ini even when left by
// Cancel, and a new dialog restores them.
TEST_F(Import, TheOptionsDialog)
{
    const std::string file = csv("list.csv", "A1\n");
    {
        TEquipRecImportOptions dialog(nullptr, nullptr);
        EXPECT_EQ("Import Equipment Records", dialog.windowTitle().toStdString());
        EXPECT_FALSE(dialog.BtnContinue->isEnabled());
        dialog.EditFilename->setText(QString::fromStdString(file));
        EXPECT_TRUE(dialog.BtnContinue->isEnabled());
        // Index 5 is the choice that uses the character in EditDelimiter, and Continue needs that
        // character to be given.
        dialog.ComboBoxDelimiter->setCurrentIndex(5);
        EXPECT_FALSE(dialog.BtnContinue->isEnabled()) << "Other without its character";
        dialog.EditDelimiter->setText("#");
        EXPECT_TRUE(dialog.BtnContinue->isEnabled());
        // delimiterChar maps a combo index to its character: 5 gives the typed '#', 2 gives a tab
        // and 9 gives a comma.
        EXPECT_EQ('#', dialog.delimiterChar(5));
        EXPECT_EQ(',', dialog.delimiterChar(9));
        EXPECT_EQ('\t', dialog.delimiterChar(2));
        dialog.SpinEditStartRow->setValue(3);
        dialog.CheckBoxQuotes->setChecked(true);
        EXPECT_TRUE(kvtest::usabilityProblems(dialog).empty());
        dialog.BtnCancelClick();
        EXPECT_EQ(2, dialog.result());
    }
    const kv::TIniFile ini(path("Assetbook.ini"));
    EXPECT_EQ(file, ini.ReadString("Import", "Filename", ""));
    EXPECT_EQ("5", ini.ReadString("Import", "Delimiter", ""));
    EXPECT_EQ("#", ini.ReadString("Import", "UserDelimiter", ""));
    EXPECT_EQ("3", ini.ReadString("Import", "StartRow", ""));
    EXPECT_EQ("1", ini.ReadString("Import", "Quotes", ""));
    TEquipRecImportOptions again(nullptr, nullptr);
    EXPECT_EQ(3, again.SpinEditStartRow->value());
    EXPECT_TRUE(again.CheckBoxQuotes->isChecked());
    // With index 5 restored, the field for the typed delimiter is shown.
    EXPECT_TRUE(again.EditDelimiter->isVisibleTo(&again));
}

// A file the mapping dialog could not read has no columns to map: a box says why, and the first
// dialog stays for another file.
TEST_F(Import, AFileThatCannotBeReadIsNamedWithItsReason)
{
    const std::string file = path("list.csv");
    const auto readable = [&] {
        QFile::remove(QString::fromStdString(file));
        writeFile("list.csv", "ID,Desc\nA,x\n");
    };
    // lay runs before the file name is set; then runs after Continue is enabled. unreadable asks
    // for an UnreadableFile on the path for that case.
    struct Case {
        const char *name;
        std::function<void()> lay;  // before Continue is enabled
        std::function<void()> then; // after
        bool unreadable;
        std::string reason;
    };
    // In the pipe case the path is replaced by a FIFO, a name that exists but is not a regular
    // file. readable removes and writes list.csv afresh, undoing the FIFO of the case before it.
    const Case cases[] = {
        {"a pipe", [&] { QFile::remove(QString::fromStdString(file)); ::mkfifo(file.c_str(), 0600); }, [] {}, false,
         file + "\nis not a file: it is a folder, a pipe or a device."},
        {"unreadable", readable, [] {}, true,
         "The file\n" + file + "\ncould not be read. You may not have the right to read it,\nor the disk could not be read."},
        {"removed after it was chosen", readable, [&] { QFile::remove(QString::fromStdString(file)); }, false,
         "The file\n" + file + "\nwas not found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.lay();
        TEquipRecImportOptions options(nullptr, nullptr);
        options.EditFilename->setText(QString::fromStdString(file));
        // Continue is enabled even for the pipe, so each problem is found only when Continue is
        // clicked.
        ASSERT_TRUE(options.BtnContinue->isEnabled());
        c.then();
        std::optional<kvtest::UnreadableFile> unreadable;
        // Held in an optional so it lasts only for this case's iteration.
        if (c.unreadable)
            unreadable.emplace(file);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.reason + "\n\nChoose the file to import.", "Import Equipment Records", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs; // no mapping dialog
        options.BtnContinue->click();
        boxes.verify();
        // Result 0 means the options dialog was not closed, so another file can be picked.
        EXPECT_EQ(0, options.result()) << "the first dialog stays";
    }
}

// The options, mapping, duplicate and progress dialogs are answered by the script as they open
// from the frame, and the imported list replaces the frame's one old record.
TEST_F(Import, TheWizardFromTheFrameReplacesTheListAndRaisesTheClaim)
{
    writeList({record({"OLD"}, 1)});
    writeTestProcs({});
    // The file is semicolon-separated with a title line; a-1 clashes with A-1 when case is
    // ignored, so the duplicate dialog opens for it.
    const std::string file = csv("list.csv", "ID;Name\nA-1;Pump\na-1;Pump again\nB-2;Monitor\n");
    auto frame = makeFrame();
    const auto options = [&file](QDialog &d) {
        kvtest::child<QLineEdit>(d, "EditFilename")->setText(QString::fromStdString(file));
        // Index 4 is the choice this file needs, ';'.
        kvtest::child<QComboBox>(d, "ComboBoxDelimiter")->setCurrentIndex(4);
        kvtest::child<QSpinBox>(d, "SpinEditStartRow")->setValue(2);
        kvtest::child<QPushButton>(d, "BtnContinue")->click();
    };
    const auto mapping = [](QDialog &d) {
        auto &m = static_cast<TEquipRecImport &>(d);
        // Combo index n picks file column n, with index 0 mapping nothing.
        m.combos[CsvDeviceId]->setCurrentIndex(1);
        m.combos[CsvDescription]->setCurrentIndex(2);
        m.cbChange(CsvDeviceId);
        m.BtnImport->click();
    };
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TEquipRecImportOptions", options);
        dialogs.expect("TEquipRecImport", mapping);
        dialogs.expect("TEquipRecImportDup", [](QDialog &d) {
            EXPECT_EQ("a-1", kvtest::child<QLineEdit>(d, "EditDeviceID")->text().toStdString());
            // A blank name disables Rename; the name given with spaces around it is stored
            // trimmed, as "A-1b".
            kvtest::child<QLineEdit>(d, "EditDeviceID")->setText("   ");
            EXPECT_FALSE(kvtest::child<QPushButton>(d, "BtnRename")->isEnabled());
            kvtest::child<QLineEdit>(d, "EditDeviceID")->setText(" A-1b ");
            kvtest::child<QPushButton>(d, "BtnRename")->click();
        });
        dialogs.expect("TImportProgress", [](QDialog &d) {
            EXPECT_EQ("Equipment records imported successfully.",
                      kvtest::child<QLabel>(d, "LabelDesc")->text().toStdString());
            kvtest::child<QPushButton>(d, "BtnOK")->click();
        });
        frame->BtnImportClick();
    }
    // Three records with the old one gone. rowIndex is rebuilt to match, and the frame sets
    // hostInfo.dataNotSaved to 1.
    ASSERT_EQ(3u, frame->records.size());
    EXPECT_STREQ("A-1b", frame->records[1].field(0));
    EXPECT_STREQ("Monitor", frame->records[2].field(1));
    EXPECT_EQ(3u, frame->rowIndex.size());
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    // A file without any device ID in the mapped column (here: changed after the mapping opened)
    // leaves the list.
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TEquipRecImportOptions", options);
        dialogs.expect("TEquipRecImport", [this](QDialog &d) {
            auto &m = static_cast<TEquipRecImport &>(d);
            m.combos[CsvDeviceId]->setCurrentIndex(1);
            m.cbChange(CsvDeviceId);
            // The file is rewritten after the dialog has read its columns, so the run finds only a
            // line with an empty ID.
            writeFile("list.csv", "ID;Name\n;Pump\n");
            m.BtnImport->click();
        });
        dialogs.expect("TImportProgress", [](QDialog &d) {
            EXPECT_EQ("No equipment records were found in the file.\nThe equipment list was not changed.",
                      kvtest::child<QLabel>(d, "LabelDesc")->text().toStdString());
            kvtest::child<QPushButton>(d, "BtnOK")->click();
        });
        frame->BtnImportClick();
    }
    // With no device found, the frame keeps its three records.
    EXPECT_EQ(3u, frame->records.size());

    // A file removed between Continue and Import.
    writeFile("list.csv", "ID;Name\nZ;1\n");
    {
        // list.csv is written again so the options and mapping dialogs have a file to read. It is
        // removed inside the mapping dialog just before Import, and this box comes instead of a
        // progress dialog.
        kvtest::MessageBoxScript boxes;
        boxes.expect("The import file could not be opened.\nThe equipment list was not changed.", "Import Canceled",
                     kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        dialogs.expect("TEquipRecImportOptions", options);
        dialogs.expect("TEquipRecImport", [this](QDialog &d) {
            auto &m = static_cast<TEquipRecImport &>(d);
            QFile::remove(QString::fromStdString(path("list.csv")));
            m.BtnImport->click();
        });
        frame->BtnImportClick();
    }
    EXPECT_EQ(3u, frame->records.size());
}

// skip is passed in and set to 1 by Skip.
TEST_F(Import, TheDuplicateAndProgressDialogsAreUsable)
{
    std::string id = "ABCDEFGHIJKLMNOPQ";
    int skip = 0;
    TEquipRecImportDup duplicate(nullptr, id, skip);
    EXPECT_EQ("Duplicate Device ID Found", duplicate.windowTitle().toStdString());
    for (const std::string &problem : kvtest::usabilityProblems(duplicate))
        ADD_FAILURE() << problem;
    duplicate.BtnSkipClick();
    EXPECT_EQ(1, skip);

    TImportProgress progress(nullptr, static_cast<int>(EquipRecordLimit));
    progress.stepIt();
    // One stepIt leaves the bar at 1 with OK off until showFinished, which fills the bar, enables
    // OK and disables Cancel.
    EXPECT_EQ(1, progress.pbImport->value());
    EXPECT_FALSE(progress.BtnOK->isEnabled());
    for (const std::string &problem : kvtest::usabilityProblems(progress))
        ADD_FAILURE() << problem;
    progress.showFinished();
    EXPECT_EQ(progress.pbImport->maximum(), progress.pbImport->value());
    EXPECT_TRUE(progress.BtnOK->isEnabled());
    EXPECT_FALSE(progress.BtnCancel->isEnabled());
    for (const std::string &problem : kvtest::usabilityProblems(progress))
        ADD_FAILURE() << problem;
}

// A window takes the user's input only when no modal window other than one of its own owners is up
// (the rule by which the window system blocks the others).
bool takesInput(const QWidget &w)
{
    // Example: the wizard is the modal window and the progress dialog's window is transient for
    // it. The walk from the progress dialog reaches the wizard, so it returns true. If the
    // progress dialog were the modal one, the walk from the wizard would never meet it, and the
    // result would be false.
    const QWindow *modal = QGuiApplication::modalWindow();
    for (const QWindow *window = w.windowHandle(); window; window = window->transientParent())
        if (window == modal)
            return true;
    // With no modal window at all, every window takes input.
    return modal == nullptr;
}

// The wizard is modal while the run goes on: the progress dialog must still take the user's clicks.
TEST_F(Import, TheUserCanClickCancelAndOkOfTheProgressDialog)
{
    std::vector<TequipRec> records{record({"KEPT"}, 1)};
    // 2,000 devices, all of which Cancel must drop so the list still holds only KEPT.
    std::string lines = "ID,Desc\n";
    for (int i = 0; i < 2000; ++i)
        lines += "ID" + std::to_string(i) + ",x\n";
    const std::string many = csv("many.csv", lines);
    const std::string two = csv("two.csv", "ID,Desc\nA,x\nB,y\n");
    // A saved device-ID column of 1, so Import is usable without the combos being touched.
    kv::TIniFile(path("Assetbook.ini")).WriteString("Import", "DeviceID", "1");
    // Takes a pointer to the member button to click. The timer has no parent and ticks every
    // millisecond, but its ticks are handled only when the event loop runs, so the click comes
    // from inside the run. On the first tick that finds a visible progress dialog with that button
    // enabled, it checks the dialog takes input, clicks the button, then stops and deletes itself.
    const auto clickWhenEnabled = [](QPushButton *TImportProgress::*button) {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, button] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<TImportProgress *>(w);
                    progress && progress->isVisible() && (progress->*button)->isEnabled()) {
                    EXPECT_TRUE(takesInput(*progress)) << "the wizard blocks the progress dialog";
                    QTest::mouseClick(progress->*button, Qt::LeftButton);
                    timer->deleteLater();
                    timer->stop();
                }
        });
        timer->start(1);
    };
    int result = -1;
    {
        TEquipRecImport wizard(nullptr, {many, ',', 2, false}, &records, &result);
        // The wizard is application-modal, so takesInput tests the progress dialog against it.
        wizard.setWindowModality(Qt::ApplicationModal);
        wizard.show();
        kvtest::MessageBoxScript boxes;
        boxes.expect("Import not finished. Operation canceled.", "Import Canceled", kv::MB_ICONSTOP);
        // Armed before BtnImportClick, since that call does not return to the test until the run
        // is over.
        clickWhenEnabled(&TImportProgress::BtnCancel);
        wizard.BtnImportClick();
    }
    ASSERT_EQ(1u, records.size()) << "Cancel was clicked";
    EXPECT_STREQ("KEPT", records[0].field(0));

    TEquipRecImport wizard(nullptr, {two, ',', 2, false}, &records, &result);
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.show();
    kvtest::ModalScript dialogs;
    // Answered once the run has finished. If the click was not taken, done(1) closes the dialog so
    // the test goes on instead of waiting.
    dialogs.expect("TImportProgress", [](QDialog &d) {
        auto &progress = static_cast<TImportProgress &>(d);
        EXPECT_TRUE(takesInput(progress)) << "the finished dialog is not the modal one";
        if (progress.parentWidget()) {
            EXPECT_FALSE(takesInput(*progress.parentWidget())) << "the wizard waits for OK";
        }
        QTest::mouseClick(progress.BtnOK, Qt::LeftButton);
        if (progress.isVisible()) {
            ADD_FAILURE() << "OK did not take the click";
            progress.done(1);
        }
    });
    wizard.BtnImportClick();
    // The two devices replace KEPT.
    EXPECT_EQ(2u, records.size());
}

TEST_F(Import, CancelLeavesTheListAndWarningsComeOnce)
{
    std::vector<TequipRec> records{record({"KEPT"}, 1)};
    std::string lines = "ID,Desc\n";
    for (int i = 0; i < 2000; ++i)
        lines += "ID" + std::to_string(i) + ",x\n";
    const std::string file = csv("many.csv", lines);
    int result = -1;
    kv::TIniFile(path("Assetbook.ini")).WriteString("Import", "DeviceID", "1");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Import not finished. Operation canceled.", "Import Canceled", kv::MB_ICONSTOP);
        TEquipRecImport dialog(nullptr, {file, ',', 2, false}, &records, &result);
        // Cancel as soon as the run lets the progress dialog take input.
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<TImportProgress *>(w))
                    progress->BtnCancel->click();
        });
        // The zero-time single shot above fires on the first event-loop pass after this call
        // starts, and clicks Cancel on each TImportProgress then among the top-level widgets.
        dialog.BtnImportClick();
    }
    ASSERT_EQ(1u, records.size());
    EXPECT_STREQ("KEPT", records[0].field(0));
    // After Cancel the result is 0 and KEPT is the only record.
    EXPECT_EQ(0, result);

    // The start row has two fields; "B" with one and "C,y,z" with three make the data malformed,
    // and the 21- and 20-character IDs are cut. Each warning is expected once, yet all four lines
    // become records.
    const std::string odd = csv("odd.csv", "ID,Desc\nABCDEFGHIJKLMNOPQRSTU,x\nB\nC,y,z\nDEFGHIJKLMNOPQRSTUVW,w\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Some data did not have the correct number of fields\nas specified. Some equipment record data may be "
                 "malformed.",
                 "Malformed Equipment Records", kv::MB_ICONWARNING);
    boxes.expect("One or more Device IDs were truncated\nbecause they exceeded 17 characters in length.",
                 "Device IDs Truncated", kv::MB_ICONWARNING);
    kvtest::ModalScript dialogs;
    dialogs.expect("TImportProgress", [](QDialog &d) { kvtest::child<QPushButton>(d, "BtnOK")->click(); });
    TEquipRecImport dialog(nullptr, {odd, ',', 2, false}, &records, &result);
    dialog.BtnImportClick();
    // Four records: the import replaced the list that held KEPT.
    EXPECT_EQ(4u, records.size());
}
