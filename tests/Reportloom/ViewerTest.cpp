// Saved reports: file names, linked groups, the CSV index, reading a saved report; and the viewer
// itself: generating, saving, opening a saved report, printing, its settings, inside the frame.

#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/TSaveProgressForm.h"
#include "Plugins/Reportloom/TTestReportDisplayForm.h"
#include "Platform/Clock.h"
#include "Platform/TIniFile.h"
#include "tests/Reportloom/ReportloomFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

TEST(ReportFiles, FileNames)
{
    struct Case {
        const char *name, *date, *time, *expected;
    };
    const Case cases[] = {
        {"AB12", "Jan 05 2004", "14:30:00", "AB12.2004_01_05.14_30_00.txt"},
        {"AB 1/2", "Jan 05 2004", "14:30:00", "AB12.2004_01_05.14_30_00.txt"},
        {"AB12", "05 Jan 2004", "14:30:00", "AB12.2004_01_05.14_30_00.txt"},
        {"AB12", "2004 Jan 05", "14:30:00", "AB12.2004_01_05.14_30_00.txt"},
        {"AB12", "dec 31 2004", "23:59:59", "AB12.2004_12_31.23_59_59.txt"},
        {"\\/:*?\"<>|", "Jan 05 2004", "14:30:00", ".2004_01_05.14_30_00.txt"},
        {"", "Jan 05 2004", "", ".2004_01_05..txt"},
        {"AB12", "Ja", "1", "AB12._Ja_.1.txt"},
        {"AB12", "", "", "AB12._00_..txt"},
        {"AB12", "Foo 99 9999", "14:30:00", "AB12.9999_Foo_99.14_30_00.txt"},
    };
    // The streamed name and date identify the failing case, since the loop reports every case
    // rather than stopping at the first.
    for (const Case &c : cases)
        EXPECT_EQ(createFileName(c.name, c.date, "txt", c.time), c.expected) << c.name << " / " << c.date;
    EXPECT_EQ(stripSpecialChars(" a\\b/c:d*e?f\"g<h>i|j "), "abcdefghij");
}

// Linked grouping joins only neighbouring records with the same parent ID: records 0 and 1 share
// "A" and form one group, B stands alone, and an empty parent ID is named by its device ID.
TEST(ReportFiles, LinkedGroupsAndCollisions)
{
    std::vector<TEST_REC> records(5);
    const char *parents[] = {"A", "A", "B", "", "A"};
    for (int k = 0; k < 5; ++k) {
        std::strcpy(records[k].parentId, parents[k]);
        // Device IDs are D0 to D4, so record 3, which has no parent, gets the name D3.
        std::strcpy(records[k].deviceId, ("D" + std::to_string(k)).c_str());
        std::strcpy(records[k].date, "Jan 05 2004");
        std::strcpy(records[k].time, "14:30:00");
    }
    const std::vector<ReportFile> linked = textFilePlan(records, true);
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_EQ(linked[0].records, (std::vector<int>{0, 1}));
    EXPECT_EQ(linked[0].name, "A.2004_01_05.14_30_00.txt");
    EXPECT_EQ(linked[1].records, (std::vector<int>{2}));
    EXPECT_EQ(linked[2].name, "D3.2004_01_05.14_30_00.txt");
    // Record 4 is also "A", but record 3 separates it from 0 and 1, so it forms its own group
    // under the same file name and must be renamed when saved.
    EXPECT_EQ(linked[3].records, (std::vector<int>{4}));
    EXPECT_EQ(linked[3].name, linked[0].name);
    EXPECT_EQ(textFilePlan(records, false).size(), 5u);

    // Parent IDs differing by a trailing blank are different groups.
    std::strcpy(records[1].parentId, "A ");
    // With "A " the first two records no longer match, so each of the five records becomes its own
    // group.
    EXPECT_EQ(textFilePlan(records, true).size(), 5u);

    // The first request for a name returns it unchanged. Each repeat gets -2, -3 and so on
    // inserted before the extension, or appended when there is no extension.
    SaveNames names;
    EXPECT_EQ(names.unique("x.txt"), "x.txt");
    EXPECT_EQ(names.unique("x.txt"), "x-2.txt");
    EXPECT_EQ(names.unique("x.txt"), "x-3.txt");
    EXPECT_EQ(names.unique("y"), "y");
    EXPECT_EQ(names.unique("y"), "y-2");
}

// An RFC 4180 reader: fields separated by commas, quoted fields with doubled quotes.
std::vector<std::string> readCsvLine(const std::string &line)
{
    // Starting with one empty field means an empty line yields one empty field, and each comma
    // adds the next field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote character and skips its partner; a
            // single quote closes the quoting.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            // A quote outside quoted mode opens quoting even in the middle of a field. Line breaks
            // are kept as field content, so the caller must split lines first.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// A field is quoted only when it contains a comma, a quote or a line break, and inner quotes are
// doubled.
TEST(ReportFiles, CsvFieldsAreQuotedOnlyWhereNeeded)
{
    EXPECT_EQ(csvField("plain text"), "plain text");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\r\nlines"), "\"two\r\nlines\"");
    TEST_REC r = fixtureRecords()[0];
    std::strcpy(r.description, "Pump, \"big\"");
    // Reading the line back must restore the description's comma and quotes, and that only works
    // if csvRecordLine quotes it.
    const std::vector<std::string> fields = readCsvLine(csvRecordLine(r, "/tmp/AB12.txt"));
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields[0], "AB12");
    EXPECT_EQ(fields[3], "PASS");
    EXPECT_EQ(fields[5], "Pump, \"big\"");
    EXPECT_EQ(fields[11], "---");
    EXPECT_EQ(fields[13], "00:12:34");
    EXPECT_EQ(fields[14], "/tmp/AB12.txt");
}

class ViewerTest : public ReportloomTest {
protected:
    // Records are padded to MAX_TEST_RECORDS with value-initialised entries, so the form receives
    // a full-size table. The selection holds indexes into it, and the identification announces 3
    // records and 7 items to match the fixtures.
    std::unique_ptr<TTestReportDisplayForm> viewer(const std::vector<int> &selection, bool linked = false)
    {
        std::vector<TEST_REC> records = fixtureRecords();
        records.resize(MAX_TEST_RECORDS);
        return std::make_unique<TTestReportDisplayForm>(nullptr, selection, identificationWith(3, 7), records,
                                                        fixtureItems(), linked);
    }

    // Setting both the directory and the selected file to the folder lets the dialog return the
    // folder whichever of them the form reads. done(mrOk) then accepts the dialog without user
    // input.
    static void chooseFolder(kvtest::ModalScript &dialogs, const std::string &folder)
    {
        dialogs.expect("QFileDialog", [folder](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            dialog.setDirectory(QString::fromStdString(folder));
            dialog.selectFile(QString::fromStdString(folder));
            d.done(kv::mrOk);
        });
    }

    std::vector<std::string> savedFiles(const std::string &folder) const
    {
        std::vector<std::string> names;
        for (const QString &name : QDir(QString::fromStdString(path(folder))).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        // Sorting gives plain byte order, which is the order the expected name lists are written
        // in.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Reports follow the selection order, not record order, and each header numbers the record by its
// index plus one, so index 2 shows "No. 3".
TEST_F(ViewerTest, ShowsTheReportsOfTheSelectionInItsOrder)
{
    auto v = viewer({2, 0});
    ASSERT_EQ(v->reports().size(), 2u);
    EXPECT_EQ(v->reports()[0].front(), "***************** TEST RECORD No. 3 *****************");
    EXPECT_EQ(v->reports()[1].front(), "***************** TEST RECORD No. 1 *****************");
    EXPECT_TRUE(v->MemoDisplay->toPlainText().startsWith("***************** TEST RECORD No. 3"));
    EXPECT_TRUE(v->MemoDisplay->isReadOnly());
    EXPECT_EQ(v->windowTitle(), "KV480pc Test Report Viewer");
    v->show();
    for (const std::string &problem : kvtest::usabilityProblems(*v))
        ADD_FAILURE() << problem;
}

TEST_F(ViewerTest, SavesTextUnlinkedAndLinkedAndOpensWhatItSaved)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("out1"))));
    auto v = viewer({0, 1, 2});
    {
        kvtest::ModalScript dialogs;
        chooseFolder(dialogs, path("out1"));
        v->saveToText();
    }
    EXPECT_EQ(savedFiles("out1"), (std::vector<std::string>{"AB12.2004_01_05.14_30_00.txt", "CD34.2004_12_31.23_59_59.txt",
                                                              "XABCY.2003_03_11.09_05_30.txt"}));
    // The chosen folder is remembered in reportloom.ini with a trailing slash.
    EXPECT_EQ(kv::TIniFile(path("reportloom.ini")).ReadString("Paths", "SaveDirectory", ""), path("out1") + "/");

    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("out2"))));
    auto linked = viewer({0, 1, 2}, true);
    {
        kvtest::ModalScript dialogs;
        chooseFolder(dialogs, path("out2"));
        linked->saveToText();
    }
    // Records 1 and 2 share Parent ID P100; record 3 has none.
    EXPECT_EQ(savedFiles("out2"), (std::vector<std::string>{"CD34.2004_12_31.23_59_59.txt", "P100.2004_01_05.14_30_00.txt"}));

    const std::string saved = path("out2/P100.2004_01_05.14_30_00.txt");
    // A viewer built from a file path puts the whole file into one report, so the linked file
    // holds the lines of both grouped records. Saving is disabled for a reopened report, while
    // printing stays enabled.
    TTestReportDisplayForm reopened(nullptr, saved);
    ASSERT_EQ(reopened.reports().size(), 1u);
    EXPECT_EQ(reopened.reports()[0].size(), linked->reports()[0].size() + linked->reports()[1].size());
    EXPECT_FALSE(reopened.tbSaveToText->isEnabled());
    EXPECT_FALSE(reopened.mmSaveToCSV->isEnabled());
    EXPECT_TRUE(reopened.tbPrint->isEnabled());
    // A path that does not exist makes the constructor throw instead of showing an empty viewer.
    EXPECT_THROW(TTestReportDisplayForm(nullptr, path("missing.txt")), std::runtime_error);
}

TEST_F(ViewerTest, CollidingNamesInOneSaveKeepEveryReport)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("same"))));
    // Selecting record 0 twice produces the same name twice, and the second copy becomes "-2". It
    // sorts first because '-' comes before '.' in byte order.
    auto v = viewer({0, 0, 1});
    kvtest::ModalScript dialogs;
    chooseFolder(dialogs, path("same"));
    v->saveToText();
    EXPECT_EQ(savedFiles("same"), (std::vector<std::string>{"AB12.2004_01_05.14_30_00-2.txt", "AB12.2004_01_05.14_30_00.txt",
                                                             "XABCY.2003_03_11.09_05_30.txt"}));
}

TEST_F(ViewerTest, SavesTheCsvIndexWithATextFilePerRecord)
{
    // A fixed clock makes the timestamp in the CSV header line predictable. It is reset after the
    // save so that later tests see real time.
    kv::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("csv"))));
    auto v = viewer({1, 0});
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", [this](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            EXPECT_EQ(dialog.windowTitle(), "Save Comma Separated File to");
            dialog.selectFile(QString::fromStdString(path("csv/index.csv")));
            d.done(kv::mrOk);
        });
        v->saveToCSV();
    }
    kv::resetClock();
    const std::string csv = readFile("csv/index.csv");
    std::vector<std::string> lines;
    // Each line is taken up to its CRLF terminator, and the terminators are dropped.
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u);
    // The first line is the analyzer's identification and the save time. One line per selected
    // record follows in selection order, so record 1 (XABCY) comes first.
    EXPECT_EQ(lines[0], "KV480 Automated Electrical Safety Analyzer,SN12345,Dec 14 2026 09:05:07");
    const std::vector<std::string> first = readCsvLine(lines[1]);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first[0], "XABCY");
    EXPECT_EQ(first[3], "FAIL");
    EXPECT_EQ(first[11], "NEW");
    // The last field holds the full path of the text file written beside the index for that
    // record.
    EXPECT_EQ(first[14], path("csv/XABCY.2003_03_11.09_05_30.txt"));
    EXPECT_TRUE(exists("csv/XABCY.2003_03_11.09_05_30.txt"));
    EXPECT_TRUE(exists("csv/AB12.2004_01_05.14_30_00.txt"));
}

TEST_F(ViewerTest, PrintsEachRecordFromANewPageWithinTheMargins)
{
    auto installed = kvtest::RecordingPrinter::install(4800, 2400);
    kvtest::RecordingPrinter &printer = installed->printer();
    auto v = viewer({0, 2});
    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrOk);
    v->BtnPrintClick();
    // Each line takes the height of a 10-point line plus 10 units. A page holds the 2400-unit
    // height minus 200-unit top and bottom margins divided by that, so if a line took 50 units a
    // page would hold 40 lines.
    const int lineHeight = kvtest::RecordingPrinter::textHeight(10) + 10;
    const int perPage = (2400 - 400) / lineHeight;
    const std::size_t first = v->reports()[0].size(), second = v->reports()[1].size();
    // Pages are rounded up per record because each record starts a new page. With 40 lines a page,
    // reports of 45 and 30 lines would take 2 + 1 = 3 pages.
    const std::size_t expectedPages = (first + perPage - 1) / perPage + (second + perPage - 1) / perPage;
    ASSERT_EQ(printer.pages().size(), expectedPages);
    const auto &page1 = printer.pages()[0].texts;
    ASSERT_EQ(page1.size(), static_cast<std::size_t>(perPage));
    EXPECT_EQ(page1[0].text, v->reports()[0][0]);
    EXPECT_EQ(page1[0].x, 200);
    EXPECT_EQ(page1[0].y, 200);
    EXPECT_EQ(page1[1].y, 200 + lineHeight);
    // Text is clipped 200 units short of the page width, matching the left margin.
    EXPECT_EQ(page1[0].clipRight, 4800 - 200);
    EXPECT_EQ(page1[0].font.Name, "Courier New");
    // The second record starts a page of its own.
    const std::size_t secondStart = (first + perPage - 1) / perPage;
    EXPECT_EQ(printer.pages()[secondStart].texts[0].text, v->reports()[1][0]);
    // All pages of both records go out in a single print job.
    EXPECT_EQ(printer.jobsEnded(), 1);
}

TEST_F(ViewerTest, WindowSettingsRoundTripNormalAndMaximised)
{
    {
        // Destroying the viewer at the end of this block is what writes its position, size and
        // state to reportloom.ini. A WINDOWSTATE of 0 is the normal state.
        auto v = viewer({0});
        v->move(40, 50);
        v->resize(600, 640);
        v->show();
    }
    kv::TIniFile ini(path("reportloom.ini"));
    EXPECT_EQ(ini.ReadInteger("TestReportViewer", "WIDTH", 0), 600);
    EXPECT_EQ(ini.ReadInteger("TestReportViewer", "HEIGHT", 0), 640);
    EXPECT_EQ(ini.ReadInteger("TestReportViewer", "WINDOWSTATE", -1), 0);
    {
        auto v = viewer({0});
        EXPECT_EQ(v->width(), 600);
        EXPECT_EQ(v->height(), 640);
        // This viewer is never shown and is resized before it is maximised, yet the test expects
        // the stored width to stay 600 and the state to become 2.
        v->resize(500, 500);
        v->setWindowState(Qt::WindowMaximized);
    }
    EXPECT_EQ(ini.ReadInteger("TestReportViewer", "WINDOWSTATE", -1), 2);
    EXPECT_EQ(ini.ReadInteger("TestReportViewer", "WIDTH", 0), 600) << "a maximised viewer keeps its normal size";
    auto v = viewer({0});
    EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
}

TEST_F(ViewerTest, SavedReportsOfLongLinesAndBinaryBytesAreRead)
{
    // Passing the length 5 keeps the embedded NUL byte, which a plain C-string constructor would
    // stop at.
    writeFile("long.txt", std::string(5000, 'x') + "\r\nshort\r\n" + std::string("\x00\x01\xff\r\n", 5));
    const ReportLines lines = readSavedReport(path("long.txt"));
    ASSERT_EQ(lines.size(), 5u + 1u + 1u);
    // Lines longer than 1025 bytes are split into 1025-byte pieces, so 5000 bytes become four full
    // pieces plus one of 900. With "short" and the binary line, that makes seven lines.
    EXPECT_EQ(lines[0].size(), 1025u);
    EXPECT_EQ(lines[4].size(), 5000u - 4 * 1025u);
    EXPECT_EQ(lines[5], "short");
    TTestReportDisplayForm binary(nullptr, path("long.txt"));
    // The viewer reads the same file without rejecting the binary bytes and shows all seven lines
    // as one report.
    EXPECT_EQ(binary.reports()[0].size(), 7u);
}

TEST_F(ViewerTest, TheFrameOpensViewersAndForgetsClosedOnes)
{
    auto frame = makeFrame();
    frame->replaceRecords(identificationWith(3, 7), fixtureRecords(), fixtureItems());
    // Selecting all three records and pressing View opens one viewer with three reports.
    // Double-clicking row 1 opens a second viewer with just that record.
    frame->pmSelectAll->trigger();
    frame->BtnViewClick();
    frame->sgReportsDblClick(1);
    ASSERT_EQ(frame->openViewers().size(), 2u);
    EXPECT_EQ(frame->openViewers()[0]->reports().size(), 3u);
    EXPECT_EQ(frame->openViewers()[1]->reports().size(), 1u);
    // Closing a viewer removes it from the frame's list straight away, without waiting for the
    // event loop.
    frame->openViewers()[0]->close();
    EXPECT_EQ(frame->openViewers().size(), 1u);
    // Events queued by the close are run here, before the test ends and the frame is destroyed.
    QApplication::processEvents();
}

TEST(SaveProgress, BothModes)
{
    // In saving mode, OK stays disabled until finish. Afterwards the form stays visible until the
    // user presses OK, even though only one of the three steps ran.
    TSaveProgressForm saving(nullptr, true, 3);
    EXPECT_EQ(saving.windowTitle(), "Saving Test Report");
    EXPECT_FALSE(saving.ButtonOK->isEnabled());
    saving.step();
    saving.finish();
    EXPECT_EQ(saving.LabelProgress->text(), "Finished Saving Test Report.");
    EXPECT_TRUE(saving.ButtonOK->isEnabled());
    EXPECT_TRUE(saving.isVisible());
    for (const std::string &problem : kvtest::usabilityProblems(saving))
        ADD_FAILURE() << problem;
    saving.ButtonOK->click();
    EXPECT_FALSE(saving.isVisible());

    // In generating mode, OK is hidden and finish closes the form by itself.
    TSaveProgressForm generating(nullptr, false, 2);
    EXPECT_EQ(generating.windowTitle(), "Generating Test Report");
    EXPECT_EQ(generating.LabelProgress->text(), "Generating Test Report. Please wait.");
    EXPECT_FALSE(generating.ButtonOK->isVisible());
    generating.finish();
    EXPECT_FALSE(generating.isVisible());
}

} // namespace
