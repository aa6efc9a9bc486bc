// The Perfuva test table editor offscreen with scripted boxes on a real table file: what it shows,
// computes and checks, what Apply stores, and what closing writes.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"
#include "tests/support/UnreadableFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <cstdio>

using namespace perfuvatest;

namespace {

// Caption that every refused-entry box in the range test below must carry, with the exclamation
// icon.
constexpr char InvalidCaption[] = "Invalid data entered";

// Test 1 Rate (10 ml/h, 2 ml), 2 Volume, 3 PCA (1.0 ml, lockout 5), 4 Occlusion, 5 Rate on 2 channels;
// the rest as the analyzer leaves them empty.
std::vector<TPerInstr> smallTable()
{
    // Test 3 is a PCA test with a 1.0 ml bolus and a lockout of 5, and test 4 is an occlusion test
    // on channel 3. The grid checks below read these values back.
    return {perfuvaTest(TPerInstr::Rate, 1), perfuvaTest(TPerInstr::Volume, 1),
            perfuvaTest(TPerInstr::PCA, 1, "1.0", "5"), perfuvaTest(TPerInstr::Occlusion, 3, "100", "999"),
            perfuvaTest(TPerInstr::Rate, 2)};
}

// Each test starts from a real table file at "Data/pfv.dat", built from smallTable() with its
// first 220 bytes overwritten.
class TableEditorTest : public PerfuvaTest {
protected:
    void SetUp() override
    {
        PerfuvaTest::SetUp();
        // Head slots with bytes the editor must never write over.
        std::string table = perfuvaTable(smallTable());
        // The 220 head bytes cycle through 40 character values starting at '0'. Any write over the
        // head then shows up in the substring comparisons against original.
        for (std::size_t i = 0; i < 220; ++i)
            table[i] = char(0x30 + i % 40);
        writeFile("Data/pfv.dat", table);
        // Kept so later checks can compare the file on disk with what SetUp wrote.
        original = table;
    }

    // Builds the editor with no test list, so it reads the table file itself. The events are
    // processed once before the editor is returned.
    std::unique_ptr<TPerfuvaTableEditor> open()
    {
        auto editor = std::make_unique<TPerfuvaTableEditor>(nullptr);
        editor->show();
        QApplication::processEvents();
        return editor;
    }

    // The editor in edit mode on a test (1-based).
    std::unique_ptr<TPerfuvaTableEditor> editing(int test)
    {
        // The grid row is set before showTest, so the grid selection and the panel show the same
        // test; tbEditClick then switches into edit mode.
        auto editor = open();
        editor->sgTestTable->setRow(test);
        editor->showTest(test);
        editor->tbEditClick();
        return editor;
    }

    // Sets a combo box's index and then calls the given editor handler through a member-function
    // pointer. One helper thus drives the type, tolerance and unit handlers.
    static void pick(QComboBox *box, int index, TPerfuvaTableEditor &editor, void (TPerfuvaTableEditor::*handler)())
    {
        box->setCurrentIndex(index);
        (editor.*handler)();
    }

    std::string original;
};

} // namespace

// The grid has 51 rows: a header row and the 50 tests, numbered from row 1.
TEST_F(TableEditorTest, TheGridShowsTheFiftyTestsAndTheFirstInBrowseMode)
{
    auto editor = open();
    EXPECT_EQ("Perfuva Test Editor", editor->windowTitle().toStdString());
    ASSERT_EQ(51, editor->sgTestTable->RowCount());
    const std::vector<std::string> row1 = {"1", "Rate", "1", "10.0", "2.0", "9.5", "10.5", "ml/h", "60", ""};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(row1[std::size_t(c)], editor->sgTestTable->Cells(c, 1).toStdString()) << "column " << c;
    EXPECT_EQ("Occlusion", editor->sgTestTable->Cells(1, 4).toStdString());
    EXPECT_EQ("20.0", editor->sgTestTable->Cells(6, 4).toStdString());
    EXPECT_EQ("psi", editor->sgTestTable->Cells(7, 4).toStdString());
    EXPECT_EQ("5", editor->sgTestTable->Cells(9, 3).toStdString());
    // Test 6 was left empty by smallTable, so its type column shows "Type Undefined".
    EXPECT_EQ("Type Undefined", editor->sgTestTable->Cells(1, 6).toStdString());

    EXPECT_EQ("Test No. 1", editor->lblTestNumber->text().toStdString());
    EXPECT_EQ(editor->pgRate, editor->pgInstrPanel->currentWidget());
    EXPECT_EQ("10.0", editor->txtRateRate->text().toStdString());
    EXPECT_EQ("9.5 ml/h", editor->lblRateLower->text().toStdString());
    EXPECT_EQ(0, editor->cbRateTol->currentIndex());
    EXPECT_FALSE(editor->editing());
    EXPECT_FALSE(editor->btnApply->isEnabled());
    EXPECT_EQ(QColor(0xE8, 0xF1, 0xF9), editor->sgTestTable->altRowColor);
    EXPECT_FALSE(editor->sgTestTable->multiSelect);

    editor->tbEditClick();
    EXPECT_TRUE(editor->editing());
    // While editing, OK, Print and Edit are all disabled, so only Apply or Cancel leave edit mode.
    EXPECT_FALSE(editor->btnOK->isEnabled() || editor->tbPrint->isEnabled() || editor->tbEdit->isEnabled());
    EXPECT_EQ(QColor(0xEE, 0xEE, 0xEE), editor->sgTestTable->altRowColor);
}

TEST_F(TableEditorTest, ATestOfNoKnownTypeShowsNoPageAndTakesDefaultsForATypePicked)
{
    // Test 6 has no known type, so the type box has no selection (-1) and the blank page is shown.
    auto editor = editing(6);
    EXPECT_EQ(-1, editor->cbTestType->currentIndex());
    EXPECT_EQ(editor->pgNone, editor->pgInstrPanel->currentWidget());
    pick(editor->cbTestType, TPerInstr::PCA, *editor, &TPerfuvaTableEditor::cbTestTypeChange);
    EXPECT_EQ(editor->pgPCA, editor->pgInstrPanel->currentWidget());
    EXPECT_EQ("1.0", editor->txtVol->text().toStdString());
    EXPECT_EQ("5", editor->txtLockout->text().toStdString());
    EXPECT_EQ("1800", editor->txtPCATestTime->text().toStdString());
    // The lower limit is the 1.0 ml default bolus less 5%: 0.95 ml.
    EXPECT_EQ("0.95 ml", editor->lblPCALower->text().toStdString());
    editor->btnApplyClick();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ("PCA", editor->sgTestTable->Cells(1, 6).toStdString());
    // The stored task writes the bolus with three decimals and pads the lockout to three
    // characters. tests() is 0-based, so test 6 is index 5.
    EXPECT_EQ("SET PCA BOLUS=1.000ml AND LOCKOUT=  5 min", editor->tests()[5].getTask());
}

TEST_F(TableEditorTest, TestTimeIsVolumeOverRateWithinTenAnd9999Seconds)
{
    auto editor = editing(1);
    struct Case {
        const char *rate, *vtbi, *seconds;
    };
    // Seconds = VTBI / rate × 3600. For example, 2 ml at 10 ml/h gives 720 and at 5 ml/h gives
    // 1440. 0.1 ml at 999.9 ml/h (about 0.36 s) is raised to 10, and 9999 ml at 0.1 ml/h is cut to
    // 9999. A zero or unreadable rate gives the minimum 10.
    for (const Case &c : {Case{"10", "2", "720"}, Case{"5", "2", "1440"}, Case{"999.9", "0.1", "10"},
                          Case{"0.1", "9999", "9999"}, Case{"0", "2", "10"}, Case{"x", "2", "10"}}) {
        editor->txtRateRate->setText(c.rate);
        editor->txtRateVTBI->setText(c.vtbi);
        editor->computeTestTime();
        EXPECT_EQ(c.seconds, editor->txtRateTestTime->text().toStdString()) << c.rate << " / " << c.vtbi;
    }
}

TEST_F(TableEditorTest, LimitsFollowTheToleranceWithinPointOneAnd9999)
{
    auto editor = editing(1);
    struct Case {
        int type;
        const char *nominal;
        int tolerance;
        const char *lower, *upper;
    };
    // Index 0 is ±5%: 5 → 4.75 and 5.25. Index 6 is ±15%: 0.1 → 0.085, raised to 0.1, with an
    // upper limit of 0.115. For 9000 ml it gives 7650, and 10350 cut to 9999. PCA index 5 is ±10%:
    // 2 → 1.8 and 2.2.
    for (const Case &c : {Case{TPerInstr::Rate, "5", 0, "4.75 ml/h", "5.25 ml/h"},
                          Case{TPerInstr::Rate, "0.1", 6, "0.1 ml/h", "0.115 ml/h"},
                          Case{TPerInstr::Volume, "9000", 6, "7650 ml", "9999 ml"},
                          Case{TPerInstr::PCA, "2", 5, "1.8 ml", "2.2 ml"}}) {
        pick(editor->cbTestType, c.type, *editor, &TPerfuvaTableEditor::cbTestTypeChange);
        QLineEdit *nominal = c.type == TPerInstr::Rate ? editor->txtRateRate
                             : c.type == TPerInstr::Volume ? editor->txtRateVTBI : editor->txtVol;
        nominal->setText(c.nominal);
        QComboBox *tolerance = c.type == TPerInstr::PCA ? editor->cbPCATol : editor->cbRateTol;
        // The same cbRateTolChange handler is called for the PCA tolerance box too.
        pick(tolerance, c.tolerance, *editor, &TPerfuvaTableEditor::cbRateTolChange);
        QLabel *lower = c.type == TPerInstr::PCA ? editor->lblPCALower : editor->lblRateLower;
        QLabel *upper = c.type == TPerInstr::PCA ? editor->lblPCAUpper : editor->lblRateUpper;
        EXPECT_EQ(c.lower, lower->text().toStdString()) << c.nominal;
        EXPECT_EQ(c.upper, upper->text().toStdString()) << c.nominal;
    }
}

TEST_F(TableEditorTest, EntriesOutsideTheirRangesAreRefusedWithTheirTexts)
{
    struct Case {
        int test;
        // A pointer to the editor's line-edit member lets one case table reach fields on the rate,
        // PCA and occlusion pages.
        QLineEdit *TPerfuvaTableEditor::*edit;
        const char *value;
        std::string message;
    };
    const std::vector<Case> cases = {
        {3, &TPerfuvaTableEditor::txtLockout, "121", "Lockout must be between 1 and 120"},
        {1, &TPerfuvaTableEditor::txtRateRate, "1O", "Rate must be a valid number."},
        {1, &TPerfuvaTableEditor::txtRateVTBI, "0.05", "VTBI must be between 0.1 and 9999"},
        {1, &TPerfuvaTableEditor::txtRateTestTime, "10000", "Test Time must be between 10 and 9999"},
        {3, &TPerfuvaTableEditor::txtVol, "100", "Bolus Volume must be between 0.5 and 99.99"},
        {4, &TPerfuvaTableEditor::txtOccRate, "1000", "Rate must be between 0.1 and 999.9"},
        {4, &TPerfuvaTableEditor::txtOccPressure, "51", "Maximum Pressure must be between 0.1 and 50"},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh editor in edit mode on its own test, so a refused entry from one
        // case cannot carry into the next.
        auto editor = editing(c.test);
        const std::string before = editor->sgTestTable->Cells(3, c.test).toStdString();
        (editor.get()->*c.edit)->setText(c.value);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.message, InvalidCaption, kv::MB_ICONEXCLAMATION);
        editor->btnApplyClick();
        boxes.verify();
        EXPECT_TRUE(editor->editing()) << c.message;
        // After the box the editor stays in edit mode and grid column 3 keeps its old text, so
        // nothing was stored.
        EXPECT_EQ(before, editor->sgTestTable->Cells(3, c.test).toStdString());
    }
}

TEST_F(TableEditorTest, PressureUnitsConvertAndKeepTheirRanges)
{
    auto editor = editing(4);
    EXPECT_EQ("20.0", editor->txtOccPressure->text().toStdString());
    pick(editor->cbOccUnits, 1, *editor, &TPerfuvaTableEditor::cbOccUnitsChange);
    // 20.0 psi becomes 1034 when the unit changes to index 1.
    EXPECT_EQ("1034", editor->txtOccPressure->text().toStdString());
    editor->txtOccPressure->setText("10");
    pick(editor->cbOccUnits, 2, *editor, &TPerfuvaTableEditor::cbOccUnitsChange);
    EXPECT_EQ("0.10", editor->txtOccPressure->text().toStdString()) << "0.013332 raised to the bar minimum";
    pick(editor->cbOccUnits, 0, *editor, &TPerfuvaTableEditor::cbOccUnitsChange);
    // 0.10 converted back to unit 0 shows as 1.5. The earlier raise to the minimum is kept, not
    // undone.
    EXPECT_EQ("1.5", editor->txtOccPressure->text().toStdString());
    EXPECT_EQ(0, editor->currentUnit());

    editor->txtOccPressure->setText("high");
    // An unreadable pressure makes the unit change do nothing. The text, the current unit and the
    // combo index all stay at unit 0.
    pick(editor->cbOccUnits, 1, *editor, &TPerfuvaTableEditor::cbOccUnitsChange);
    EXPECT_EQ("high", editor->txtOccPressure->text().toStdString());
    EXPECT_EQ(0, editor->currentUnit()) << "a pressure that is no number changes nothing";
    EXPECT_EQ(0, editor->cbOccUnits->currentIndex());

    editor->txtOccPressure->setText("12.345");
    editor->btnApplyClick();
    // The applied 12.345 appears in the check text with one decimal, as "12.3 psi".
    EXPECT_NE(std::string::npos, editor->tests()[3].checkInstructionText().find("CHECK OCCL PRESSURE < 12.3 psi"));
}

TEST_F(TableEditorTest, ATypeChangeLoadsDefaultsAndTheStoredTypeItsValues)
{
    auto editor = editing(1);
    pick(editor->cbTestType, TPerInstr::Volume, *editor, &TPerfuvaTableEditor::cbTestTypeChange);
    // Volume defaults: 10 ml at 400 ml/h gives 10 / 400 × 3600 = 90 s. The lower limit is 10 less
    // 5%.
    EXPECT_EQ("400.0", editor->txtRateRate->text().toStdString());
    EXPECT_EQ("10.0", editor->txtRateVTBI->text().toStdString());
    EXPECT_EQ("90", editor->txtRateTestTime->text().toStdString());
    EXPECT_EQ("9.5 ml", editor->lblRateLower->text().toStdString());
    // Going back to the stored type (Rate) reloads the test's stored values rather than the Rate
    // defaults.
    pick(editor->cbTestType, TPerInstr::Rate, *editor, &TPerfuvaTableEditor::cbTestTypeChange);
    EXPECT_EQ("10.0", editor->txtRateRate->text().toStdString()) << "the stored values again";
    EXPECT_EQ("9.5 ml/h", editor->lblRateLower->text().toStdString());
    pick(editor->cbTestType, TPerInstr::Occlusion, *editor, &TPerfuvaTableEditor::cbTestTypeChange);
    EXPECT_EQ(editor->pgOcc, editor->pgInstrPanel->currentWidget());
    EXPECT_EQ("100.0", editor->txtOccRate->text().toStdString());
    EXPECT_EQ("999.0", editor->txtOccVTBI->text().toStdString());
    EXPECT_EQ("30", editor->cbOccTestTime->currentText().toStdString());
    EXPECT_EQ("20.0", editor->txtOccPressure->text().toStdString());

    // Cancel leaves edit mode, keeps the grid as stored and shows the stored type's page again.
    editor->btnCancelClick();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ("Rate", editor->sgTestTable->Cells(1, 1).toStdString()) << "Cancel stores nothing";
    EXPECT_EQ(editor->pgRate, editor->pgInstrPanel->currentWidget());
}

TEST_F(TableEditorTest, EnterInAnEditChecksComputesAndApplies)
{
    auto editor = editing(1);
    editor->txtRateRate->setText("5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in a line edit runs the page checks and recomputes the test time: 2 ml at 5 ml/h
    // gives 1440 s. It then applies, with limits 5 ± 5% stored to three decimals.
    QApplication::sendEvent(editor->txtRateRate, &enter);
    EXPECT_FALSE(editor->editing());
    TPerInstr stored = editor->tests()[0];
    EXPECT_EQ("SET PUMP RATE=5.000ml/h AND VTBI=2.000ml", stored.getTask());
    EXPECT_EQ(1440, stored.getTestTime());
    EXPECT_EQ("4.750", trimText(stored.getLowerLimit()));
    EXPECT_EQ("5.250", trimText(stored.getUpperLimit()));

    // Enter in a list applies without the page checks.
    editor->tbEditClick();
    editor->txtRateRate->setText("junk");
    // Channel index 3 is stored as 4 channels, since the count is the index plus one.
    editor->cbChannels->setCurrentIndex(3);
    QApplication::sendEvent(editor->cbChannels, &enter);
    EXPECT_FALSE(editor->editing());
    stored = editor->tests()[0];
    EXPECT_EQ(4, stored.getChannels());
    // Applying from the list skips the checks, so the unreadable rate "junk" is stored as 0.000.
    EXPECT_EQ("SET PUMP RATE=0.000ml/h AND VTBI=2.000ml", stored.getTask());
}

TEST_F(TableEditorTest, FormatDisplayTable)
{
    // Blank text gives an empty string and unreadable text gives "0.000". With the whole flag set
    // the value is rounded to an integer (60.7 → 61). Without it, for example, 12.345 → 12.35,
    // 123.45 → 123.5 and 0.0277 → 0.028.
    const std::vector<std::tuple<std::string, bool, std::string>> cases = {
        {"", false, ""},          {"  ", false, ""},        {"abc", false, "0.000"},  {" 5 ", true, "5"},
        {"1.25", false, "1.25"},  {"0.0277", false, "0.028"}, {"12.345", false, "12.35"}, {"123.45", false, "123.5"},
        {"1500", false, "1500"},  {"9.5", false, "9.5"},    {"60.7", true, "61"},
    };
    for (const auto &[text, whole, shown] : cases)
        EXPECT_EQ(shown, TPerfuvaTableEditor::formatDisplay(text, whole)) << "'" << text << "'";
}

TEST_F(TableEditorTest, ClosingAfterAReadWritesTheTestsAndEmptySlotsButNoHeadSlot)
{
    {
        // The editor is closed at the end of this block, and the file is then read as closing left
        // it.
        auto editor = editing(2);
        editor->txtRateVTBI->setText("20");
        editor->btnApplyClick();
        ASSERT_FALSE(editor->editing());
    }
    const std::string written = readFile("Data/pfv.dat");
    // The table is 5280 bytes: 220 head bytes, then 50 tests of 88 bytes, then 15 empty slots of
    // 44 bytes.
    ASSERT_EQ(5280u, written.size());
    EXPECT_EQ(original.substr(0, 220), written.substr(0, 220)) << "the head slots keep their bytes";
    // Test n sits at 220 + (n − 1) × 88, so test 1 is at 220 and the edited test 2 at 308.
    EXPECT_EQ(original.substr(220, 88), written.substr(220, 88)) << "test 1 as it was";
    EXPECT_NE(original.substr(308, 88), written.substr(308, 88));
    EXPECT_NE(std::string::npos, written.substr(308, 88).find("VTBI=20.00ml"));
    // Slots 105 to 119: empty instructions.
    for (std::size_t k = 105; k < 120; ++k)
        EXPECT_EQ(std::string(2, '\0') + std::string(42, '\xFF'), written.substr(k * 44, 44)) << "slot " << k;

    // Opening and closing at once rewrites the same bytes.
    { auto editor = open(); }
    // A second open and close with no edit writes exactly the bytes the first close wrote.
    EXPECT_EQ(written, readFile("Data/pfv.dat"));
}

TEST_F(TableEditorTest, WithoutATableClosingWritesNothing)
{
    const std::string readError = "Could not open proprietary instruction data file for reading.";
    // With no file, opening shows the read-error box and leaves no test to show or edit. Closing
    // then creates no file.
    std::remove(path("Data/pfv.dat").c_str());
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(readError, OpenErrorCaption, kv::MB_ICONSTOP);
        auto editor = open();
        EXPECT_EQ("Test No. ", editor->lblTestNumber->text().toStdString());
        editor->tbEditClick();
        EXPECT_FALSE(editor->editing()) << "nothing to edit";
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("Data/pfv.dat"))));

    writeFile("Data/pfv.dat", original);
    {
        // An unreadable file also gives the read-error box, and closing leaves its bytes as they
        // were.
        kvtest::UnreadableFile unreadable(path("Data/pfv.dat"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect(readError, OpenErrorCaption, kv::MB_ICONSTOP);
        auto editor = open();
        editor.reset();
    }
    EXPECT_EQ(original, readFile("Data/pfv.dat"));

    // The autosequence editor's list when it had no table: handed back as it was.
    std::vector<TPerInstr> none;
    { TPerfuvaTableEditor editor(nullptr, &none, 0); }
    // An editor given an empty list from the autosequence editor leaves the list empty and does
    // not touch the file.
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(original, readFile("Data/pfv.dat"));
}

TEST_F(TableEditorTest, FromTheAutosequenceEditorItOpensOnATestAndHandsTheTestsBack)
{
    std::vector<TPerInstr> tests = smallTable();
    tests.resize(50);
    {
        // Given a list and a 1-based test, the editor opens in edit mode on that row.
        TPerfuvaTableEditor editor(nullptr, &tests, 5);
        EXPECT_TRUE(editor.editing());
        EXPECT_EQ(5, editor.sgTestTable->Row());
        EXPECT_EQ("Test No. 5", editor.lblTestNumber->text().toStdString());
        editor.cbChannels->setCurrentIndex(2);
        editor.btnApplyClick();
    }
    // Channel index 2 is stored as 3 channels in the caller's list.
    EXPECT_EQ(3, tests[4].getChannels());
    const std::string written = readFile("Data/pfv.dat");
    // Closing writes test 5 from the list to 220 + 4 × 88, while the head bytes stay as SetUp
    // wrote them.
    EXPECT_EQ(std::string(tests[4].bytes.begin(), tests[4].bytes.end()), written.substr(220 + 4 * 88, 88));
    EXPECT_EQ(original.substr(0, 220), written.substr(0, 220));

    // A missing file: the tests still go back; the write reports its own box.
    std::remove(path("Data/pfv.dat").c_str());
    auto editor = std::make_unique<TPerfuvaTableEditor>(nullptr, &tests, 0);
    // A start test of 0 opens in browse mode, so row 1 is chosen and edited by hand.
    EXPECT_FALSE(editor->editing());
    editor->sgTestTable->setRow(1);
    editor->tbEditClick();
    editor->cbChannels->setCurrentIndex(1);
    editor->btnApplyClick();
    kvtest::MessageBoxScript boxes;
    // The write happens on destruction, so the write-error box is expected at editor.reset(), not
    // at Apply.
    boxes.expect("Could not open proprietary instruction data file for writing.", OpenErrorCaption, kv::MB_ICONSTOP);
    editor.reset();
    boxes.verify();
    // The applied channel (index 1, so 2 channels) still reaches the caller's list, although the
    // file write failed.
    EXPECT_EQ(2, tests[0].getChannels());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("Data/pfv.dat")))) << "never created";
}

TEST_F(TableEditorTest, ThePrintIsALandscapeListingOfEveryRow)
{
    auto installed = kvtest::RecordingPrinter::install(6600, 4800);
    auto &printer = installed->printer();
    printer.qPrinter().setPageOrientation(QPageLayout::Portrait);
    auto editor = open();
    GridListing listing;
    editor->fillListing(listing);
    EXPECT_TRUE(listing.landscape);
    ASSERT_TRUE(printGridListing(printer, listing));
    EXPECT_EQ(QPageLayout::Landscape, printer.qPrinter().pageLayout().orientation());
    const auto &page = printer.pages().at(0);
    EXPECT_EQ("KV480 Perfuva Test Listing", page.texts.at(0).text);
    EXPECT_EQ(unsigned(kv::fsBold), page.texts.at(0).font.Style);
    EXPECT_EQ(0, page.texts.at(1).text.find("Test No.  Test Type       Channels"));
    EXPECT_EQ(200 + 2 * 93, page.texts.at(1).y);
    EXPECT_EQ(unsigned(kv::fsBold | kv::fsUnderline), page.texts.at(1).font.Style);
    EXPECT_EQ(200 + 3 * 93, page.texts.at(2).y);
    EXPECT_EQ(0, page.texts.at(2).text.find("1         Rate            1"));
    std::size_t rows = 0;
    // Each page carries a title and a header, so subtracting 2 per page counts only the test rows.
    for (const auto &p : printer.pages())
        rows += p.texts.size() - 2;
    EXPECT_EQ(50u, rows);
    EXPECT_EQ(2u, printer.pages().size()) << "(4800 - 400) / 93 = 47 lines: rows 3 to 46 on the first page";

    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrCancel);
    editor->tbPrintClick();
    // printGridListing above already began one job. Cancelling the print dialog begins no second
    // one.
    EXPECT_EQ(1, printer.jobsBegun()) << "a cancelled dialog prints nothing";
}

TEST_F(TableEditorTest, SettingsAreKeptInTheirSection)
{
    {
        auto editor = open();
        editor->resize(700, 400);
        editor->move(30, 40);
        // Closing at the end of this block stores the window geometry under "PerfuvaTableEditor"
        // and column widths under the grid's name.
        editor->sgTestTable->setColWidths(1, 123);
    }
    kv::TIniFile ini(path("perfuvaeditor.ini"));
    EXPECT_EQ(700, ini.ReadInteger("PerfuvaTableEditor", "WIDTH", -1));
    EXPECT_EQ(400, ini.ReadInteger("PerfuvaTableEditor", "HEIGHT", -1));
    EXPECT_EQ(0, ini.ReadInteger("PerfuvaTableEditor", "WINDOWSTATE", -1));
    EXPECT_EQ(123, ini.ReadInteger("sgTestTable", "COL_1_WIDTH", -1));
    auto editor = open();
    EXPECT_EQ(QSize(700, 400), editor->size());
    EXPECT_EQ(123, editor->sgTestTable->ColWidths(1));
    // A reopened editor takes the stored size and column width, and its grid has no sort column
    // (-1).
    EXPECT_EQ(-1, editor->sgTestTable->sortCol);
}

TEST_F(TableEditorTest, EveryPageIsUsableBrowsingAndEditing)
{
    // Tests 1, 3 and 4 cover the rate, PCA and occlusion pages, each checked browsing and editing.
    for (int test : {1, 3, 4}) {
        for (bool edit : {false, true}) {
            auto editor = edit ? editing(test) : open();
            editor->sgTestTable->setRow(test);
            editor->showTest(test);
            EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor)) << "test " << test << (edit ? " editing" : "");
        }
    }
}

TEST_F(TableEditorTest, BothEditorsOpenTheirHelpTopics)
{
    std::vector<kv::ShellCall> calls;
    // The hook records each shell call and reports success, so no help viewer is launched. The
    // previous hook is put back before the asserts.
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    {
        auto table = open();
        table->tbHelp->click();
    }
    {
        const TPerAutoSeq fresh;
        TesterRecord record(fresh.bytes.begin(), fresh.bytes.end());
        TPerfuvaAutoseqEditor editor(nullptr, perfuvaInstrument(), &record, 1);
        editor.tbHelp1->click();
        editor.tbHelp2->click();
    }
    kv::setShellHook(previous);
    // One call comes from the table editor and two from the autosequence editor's help buttons.
    // All three use the same help file, each with its own topic.
    ASSERT_EQ(3u, calls.size());
    const std::vector<std::string> topics = {"TestTableEditor.html", "Stepplan.html", "Stepplan.html"};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[i].kind);
        EXPECT_EQ(kv::programPath("PerfuvaEditorHelp.chm"), calls[i].target);
        EXPECT_EQ(topics[i], calls[i].topic);
    }
}
