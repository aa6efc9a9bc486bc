// The Defira test table editor offscreen with scripted boxes: modes, pages, checks, Apply, and the
// table file it writes at closing.

#include "tests/Defiraplan/DefiraFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"
#include "Platform/TIniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

using namespace defiratest;

namespace {

// Caption expected on every warning box raised by the field checks; each case in
// ChecksShowTheirMessages and the cross-field Apply check pass it as the title.
constexpr char Invalid[] = "Invalid data entered";

// Tests 1-7 prompts; 8 Energy, 9 Charge Time, 10 Cardioversion, 11 Pacer Pulse, 12 Pacer Load,
// 13 Refractory, 14 Noise, 15 Sensitivity, 16 AED, 17 an unknown type; the rest cleared. Records 148
// to 150 hold 'Z's.
std::vector<TDefInstr> sampleTests()
{
    // 147 records, one per test number, so the grid shows 148 rows once its header row is added;
    // entries past index 16 stay default-constructed.
    std::vector<TDefInstr> tests(147);
    // Index i holds test number i + 1, so i = 0 gives "PROMPT 1", which the grid shows on row 1.
    for (int i = 0; i < 7; ++i)
        tests[std::size_t(i)] = testOf('K', "PROMPT " + std::to_string(i + 1));
    // The text before the tab is the record's code. Later tests show it starting at byte 2, with
    // the editor reading and writing settings from those letters.
    tests[7] = testOf('p', "EHC21b\tCHECK ENERGY=200J+/-10%");
    tests[8] = testOf('p', "TB01a\tCHECK ENERGY=150J+/-15%, TIME<10sec");
    tests[9] = testOf('p', "CLQBC2a\tCHECK SYNC & ENERGY= 50J+/-05%");
    tests[10] = testOf('p', "PA\tCHECK AMPL= 70mA+/-10%,RATE= 80+/-2PPM");
    tests[11] = testOf('C', "XY D\tSET PACER LOAD=200 OHMS");
    tests[12] = testOf('p', "REB1\tCHECK REFRACTORY TIME=250-300 msec");
    tests[13] = testOf('p', "NA\tCHECK NOISE IMMUNITY >= 6mV");
    tests[14] = testOf('p', "SEC\tCHECK SENSITIVITY <= 1.00mV");
    tests[15] = testOf('p', "AWC1S");
    tests[16] = testOf('Q', "SOMETHING");
    return tests;
}

// Concatenates the records in order, so test n starts at offset (n - 1) * 44, the offset testAt
// reads from.
std::string bytesOfTests(const std::vector<TDefInstr> &tests)
{
    std::string bytes;
    for (const TDefInstr &t : tests)
        bytes.append(t.bytes.begin(), t.bytes.end());
    return bytes;
}

std::string sampleFile()
{
    // Appends three 44-byte records of 'Z' after the 147 tests; closing replaces them with cleared
    // records, as ClosingWritesTheTestsAndThreeClearedRecords expects.
    return bytesOfTests(sampleTests()) + std::string(3 * 44, 'Z');
}

class TableEditorTest : public DefiraTest {
protected:
    // The table file is written before the editor is built because the constructor reads it, as
    // the missing-file case shows. Selecting a row then picks the page shown. The pointer lets a
    // test reset() the editor, so the close-time write lands before the file is read back.
    std::unique_ptr<TDefiraTableEditor> openOn(int row)
    {
        writeFile("Data/dfx.dat", sampleFile());
        auto editor = std::make_unique<TDefiraTableEditor>(nullptr);
        editor->sgTestTable->setRow(row);
        return editor;
    }

    // The number is 1-based: number 8 copies bytes 308 to 351. The file must hold at least number
    // * 44 bytes.
    TDefInstr testAt(const std::string &file, int number) const
    {
        TDefInstr test;
        std::copy_n(file.begin() + (number - 1) * 44, 44, test.bytes.begin());
        return test;
    }

    // The editor's field checks and normalising run on focus-out, so sending the event directly
    // triggers them with no real focus change.
    void leave(QLineEdit *edit) const
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    }
};

// Column 0 holds the test number, 1 the type, 2 the task, 3 the wave and 4 the scale; row 0 is the
// header.
std::string cellText(TkvStringGrid &grid, int col, int row)
{
    return grid.Cells(col, row).toStdString();
}

} // namespace

TEST_F(TableEditorTest, ShowsTheTestsAndTheirPages)
{
    auto editor = openOn(1);
    EXPECT_EQ("Defira Test Table Editor", editor->windowTitle().toStdString());
    // One header row plus the 147 tests.
    EXPECT_EQ(148, editor->sgTestTable->RowCount());
    // Expected cells and page object name per row. The unknown type 'Q' on row 17 reports its
    // letter and selects a page with no object name.
    const struct {
        int row;
        const char *type, *task, *wave, *scale;
        const char *page;
    } rows[] = {
        {1, "Prompt", "PROMPT 1", "", "", "pgPrompt"},
        {8, "Energy", "CHECK ENERGY=200J+/-10%", "Asystole - Random Baseline (ASYS1)", "x2  ", "pgEnergy"},
        {9, "Charge Time", "CHECK ENERGY=150J+/-15%, TIME<10sec", "None", "", "pgCharge"},
        {10, "Cardioversion", "CHECK SYNC & ENERGY= 50J+/-05%", "ECG 90 BPM (ECG90)", "x2  ", "pgCardio"},
        {13, "Pacer Refractory", "CHECK REFRACTORY TIME=250-300 msec", "Square Pacer Trigger Pulse, 25 msec",
         "x1  ", "pgRefr"},
        {16, "AED", "AWC1S", "Asystole - Random Baseline (ASYS1)", "x1  ", "pgAED"},
        {17, "Error getting test type: Q", "SOMETHING", "", "", ""},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(std::to_string(r.row), cellText(*editor->sgTestTable, 0, r.row));
        EXPECT_EQ(r.type, cellText(*editor->sgTestTable, 1, r.row));
        EXPECT_EQ(r.task, cellText(*editor->sgTestTable, 2, r.row));
        EXPECT_EQ(r.wave, cellText(*editor->sgTestTable, 3, r.row));
        EXPECT_EQ(r.scale, cellText(*editor->sgTestTable, 4, r.row));
        // Selecting a row alone updates the number label and the instruction page; no edit mode is
        // needed.
        editor->sgTestTable->setRow(r.row);
        EXPECT_EQ("Test No. " + std::to_string(r.row), editor->lblTestNum->text().toStdString());
        EXPECT_EQ(r.page, editor->pgInstrPanel->currentWidget()->objectName().toStdString());
    }
    // Test 11's task "CHECK AMPL= 70mA+/-10%,RATE= 80+/-2PPM" fills the current field as "70"
    // without its padding space.
    editor->sgTestTable->setRow(11);
    EXPECT_EQ("70", editor->txtPulseCurrent->text().toStdString());
    EXPECT_EQ(1, editor->cbPulseCurrentTol->currentIndex());
    EXPECT_EQ(1, editor->cbPulseRateTol->currentIndex());
    EXPECT_EQ(0, editor->cbPulseMethod->currentIndex());
    editor->sgTestTable->setRow(15);
    EXPECT_EQ("1.00", editor->txtSensLimit->text().toStdString());
    EXPECT_EQ("Pulse, 40 msec (SQRP40)", editor->cbSensWave->currentText().toStdString());
    // The AED page is filled from the bare code "AWC1S"; the task text has no tab part.
    editor->sgTestTable->setRow(16);
    EXPECT_EQ("Test AED waveform analysis", editor->txtAEDType->text().toStdString());
    EXPECT_EQ("Asystole - Random Baseline (ASYS1)", editor->txtAEDWave->text().toStdString());
    EXPECT_EQ("Yes", editor->txtAEDShock->text().toStdString());
}

// Slots the analyzer never wrote hold 0xFF, which is nothing to show; the file keeps those bytes.
TEST_F(TableEditorTest, SlotsTheAnalyzerNeverWroteShowNothingAndKeepTheirBytes)
{
    std::vector<TDefInstr> tests = sampleTests();
    // Test 18 is all 0xFF, so its type letter cannot be read.
    tests[17].bytes.fill(0xFF);
    tests[18].bytes.fill(0xFF);
    // Test 19 is 0xFF except for 'p' in byte 1, which the grid reports as an alarm-type error
    // rather than a test-type error.
    tests[18].bytes[1] = 'p';
    tests[19] = TDefInstr(); // cleared: 0, 0 and 0xFF
    const TDefInstr cleared;
    std::string file = bytesOfTests(tests);
    // The trailing three records are already cleared, so the close-time write, which clears them,
    // leaves the file byte-identical.
    for (int i = 0; i < 3; ++i)
        file.append(cleared.bytes.begin(), cleared.bytes.end());
    writeFile("Data/dfx.dat", file);
    {
        TDefiraTableEditor editor(nullptr);
        const struct {
            int row;
            const char *type;
        } rows[] = {{18, "Error getting test type: "}, {19, "Error getting alarm type: "},
                    {20, "Error getting test type: "}};
        for (const auto &r : rows) {
            EXPECT_EQ(r.type, cellText(*editor.sgTestTable, 1, r.row));
            EXPECT_EQ("", cellText(*editor.sgTestTable, 2, r.row)) << "no task";
        }
        // Scans every cell, so no 0xFF byte leaks into any column as a character.
        for (int row = 1; row < editor.sgTestTable->RowCount(); ++row)
            for (int col = 0; col < editor.sgTestTable->ColCount(); ++col)
                EXPECT_FALSE(editor.sgTestTable->Cells(col, row).contains(QChar(0xFF))) << col << ", " << row;
    }
    EXPECT_EQ(file, readFile("Data/dfx.dat"));
}

TEST_F(TableEditorTest, TheFirstSevenTestsAreNeverEdited)
{
    auto editor = openOn(5);
    // Prompts (tests 1 to 7) disable the edit button, and both the edit click and the double-click
    // handlers refuse to enter edit mode.
    EXPECT_FALSE(editor->tbEdit->isEnabled());
    editor->tbEditClick();
    editor->sgTestTableDblClick();
    EXPECT_FALSE(editor->editing());
    EXPECT_FALSE(editor->txtPromptTask->isEnabled());

    editor->sgTestTable->setRow(17); // no known type: nothing to edit
    editor->tbEditClick();
    EXPECT_FALSE(editor->editing());

    editor->sgTestTable->setRow(8);
    EXPECT_TRUE(editor->tbEdit->isEnabled());
    // The double-click enters edit mode on an editable type. The grid, OK and Print are disabled,
    // and the alternate row colour changes while editing; Cancel restores it.
    editor->sgTestTableDblClick();
    ASSERT_TRUE(editor->editing());
    EXPECT_FALSE(editor->sgTestTable->isEnabled());
    EXPECT_FALSE(editor->btnOK->isEnabled());
    EXPECT_FALSE(editor->tbPrint->isEnabled());
    EXPECT_EQ(QColor(0xEE, 0xEE, 0xEE), editor->sgTestTable->altRowColor);
    editor->btnCancelClick();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ(QColor(0xE8, 0xF1, 0xF9), editor->sgTestTable->altRowColor);
}

TEST_F(TableEditorTest, OpenedOnATestFromTheAutosequenceEditor)
{
    writeFile("Data/dfx.dat", sampleFile());
    std::vector<TDefInstr> tests = sampleTests();
    const struct {
        int number;
        bool editing;
        int row;
    } cases[] = {{5, false, 1}, {12, true, 12}, {0, false, 1}, {200, false, 1}};
    for (const auto &c : cases) {
        // The editor gets the caller's test list and a pointer to the number to open on.
        TDefiraTableEditor editor(nullptr, &tests, &c.number);
        EXPECT_EQ(c.editing, editor.editing()) << c.number;
        EXPECT_EQ(c.row, editor.sgTestTable->Row()) << c.number;
        if (c.editing) {
            EXPECT_EQ("pgLoad", editor.pgInstrPanel->currentWidget()->objectName().toStdString());
            EXPECT_TRUE(editor.spinPacerLoad->isEnabled());
        }
    }
}

TEST_F(TableEditorTest, TheEnergyRangeFollowsTheEnergy)
{
    auto editor = openOn(8);
    editor->tbEditClick();
    // 25 selects Low and leaves the range box enabled for a change by hand. 30 selects High and
    // disables the box, so changing the index at 227 is overridden.
    editor->txtEnergyEnergy->setText("25");
    editor->txtEnergyEnergyKeyUp();
    EXPECT_EQ("Low", editor->cbEnergyRange->currentText().toStdString());
    EXPECT_TRUE(editor->cbEnergyRange->isEnabled());
    editor->cbEnergyRange->setCurrentIndex(1);
    EXPECT_TRUE(editor->cbEnergyRange->isEnabled());
    editor->txtEnergyEnergy->setText("30");
    editor->txtEnergyEnergyKeyUp();
    EXPECT_EQ("High", editor->cbEnergyRange->currentText().toStdString());
    EXPECT_FALSE(editor->cbEnergyRange->isEnabled());

    // Spaces and leading zeros are stripped when the field is left, and the range is recomputed
    // from the result, 7, giving Low.
    editor->txtEnergyEnergy->setText(" 007 ");
    leave(editor->txtEnergyEnergy);
    EXPECT_EQ("7", editor->txtEnergyEnergy->text().toStdString()) << "normalised on leaving";
    EXPECT_EQ("Low", editor->cbEnergyRange->currentText().toStdString());
    // Apply updates the editor's records; reset() then closes the editor, which writes the file
    // that testAt reads.
    editor->btnApplyClick();
    editor.reset();
    const TDefInstr energy = testAt(readFile("Data/dfx.dat"), 8);
    // The energy is padded to three characters ("  7"), and byte 3 holds the range letter 'L'.
    EXPECT_EQ("CHECK ENERGY=  7J+/-10%", energy.getTask());
    EXPECT_EQ('L', energy.bytes[3]);
}

TEST_F(TableEditorTest, ChecksShowTheirMessages)
{
    struct Case {
        int row;
        // A member pointer picks which line edit of a fresh editor each case types into.
        QLineEdit *TDefiraTableEditor::*edit;
        const char *typed;
        const char *message;
        const char *after;
    };
    const Case cases[] = {
        {8, &TDefiraTableEditor::txtEnergyEnergy, "361", "Target Energy must be between 1 and 360", "361"},
        {8, &TDefiraTableEditor::txtEnergyEnergy, "1.5", "Target Energy must be a valid integer.", "1.5"},
        {11, &TDefiraTableEditor::txtPulseCurrent, "3", "Target Current must be between 4 and 250", "3"},
        {11, &TDefiraTableEditor::txtPulseRate, "221", "Target Pulse Rate must be between 30 and 220", "221"},
        {13, &TDefiraTableEditor::txtRefrLower, "1000", "Lower Limit must be between 1 and 999", "1000"},
        {15, &TDefiraTableEditor::txtSensLimit, "abc", "Sensitivity Limit must be a valid number.", "2.00"},
        {15, &TDefiraTableEditor::txtSensLimit, "3.5", "Sensitivity Limit must be between 0.02 and 3.00", "3.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto editor = openOn(c.row);
        editor->tbEditClick();
        QLineEdit *edit = (*editor).*(c.edit);
        edit->setText(c.typed);
        // The script expects exactly this box text, caption and icon; verify() checks that it
        // appeared.
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.message, Invalid, kv::MB_ICONWARNING);
        leave(edit);
        boxes.verify();
        // Failing integer fields keep the typed text. The sensitivity field shows "2.00" after
        // "abc" and reformats 3.5 to "3.50" even though it is out of range.
        EXPECT_EQ(c.after, edit->text().toStdString());
    }

    // The lower-below-upper rule spans two fields, so it runs only on Apply, which then stays in
    // edit mode.
    auto editor = openOn(13);
    editor->tbEditClick();
    editor->txtRefrLower->setText("500");
    editor->txtRefrUpper->setText("400");
    kvtest::MessageBoxScript boxes;
    boxes.expect("The value in Lower Limit must be less than the value in Upper Limit", Invalid, kv::MB_ICONWARNING);
    editor->btnApplyClick();
    boxes.verify();
    EXPECT_TRUE(editor->editing()) << "a failed check stays in edit mode";
}

TEST_F(TableEditorTest, SensitivityIsReformatted)
{
    auto editor = openOn(15);
    editor->tbEditClick();
    editor->txtSensLimit->setText("1.5");
    leave(editor->txtSensLimit);
    EXPECT_EQ("1.50", editor->txtSensLimit->text().toStdString());
    editor->cbSensWaveBank->setCurrentIndex(2);
    // The bank-change handler is called directly after setting the index. It reloads the wave list
    // with 5 entries and selects the first.
    editor->cbSensWaveBankChange();
    EXPECT_EQ("Pulse, 10 msec (SSQP10)", editor->cbSensWave->currentText().toStdString());
    EXPECT_EQ(5, editor->cbSensWave->count());
    // Apply rewrites the grid cells in place. The wave column shows the description without the
    // bracketed code.
    editor->btnApplyClick();
    EXPECT_EQ("CHECK SENSITIVITY <= 1.50mV", cellText(*editor->sgTestTable, 2, 15));
    EXPECT_EQ("Haversine Pacer Trigger Pulse, 10 msec", cellText(*editor->sgTestTable, 3, 15));
}

TEST_F(TableEditorTest, ApplyWritesEachType)
{
    auto editor = openOn(9);
    // Charge Time with no wave: the scale digit stays '0' whatever the scale list shows.
    editor->tbEditClick();
    // With the wave "None", the scale list is disabled, and the index set at 309 does not reach
    // the record.
    EXPECT_FALSE(editor->cbChargeScale->isEnabled());
    editor->cbChargeScale->setCurrentIndex(2);
    editor->spinChargeTime->setValue(45);
    // "0360" is written as 360 in the task, and the code's second letter becomes 'A' (TB01a to
    // TA01a).
    editor->txtChargeEnergy->setText("0360");
    editor->btnApplyClick();
    ASSERT_FALSE(editor->editing());

    editor->sgTestTable->setRow(12);
    editor->tbEditClick();
    // A 1500-ohm load changes the code's last letter from 'D' to '^' and the task to 1500 OHMS.
    editor->spinPacerLoad->setValue(1500);
    editor->btnApplyClick();

    editor->sgTestTable->setRow(11);
    editor->tbEditClick();
    editor->txtPulseCurrent->setText("250");
    editor->cbPulseCurrentTol->setCurrentIndex(3);
    editor->txtPulseRate->setText("220");
    editor->cbPulseRateTol->setCurrentIndex(8);
    // With these indexes the expected task reads 20% and 9 PPM, and the code PA becomes PP.
    editor->cbPulseMethod->setCurrentIndex(3);
    editor->btnApplyClick();

    editor->sgTestTable->setRow(14);
    editor->tbEditClick();
    editor->cbNoise->setCurrentIndex(0);
    editor->btnApplyClick();

    editor->sgTestTable->setRow(10);
    editor->tbEditClick();
    // The handler is called directly here too, so the wave index at 338 applies to the reloaded
    // list; the code CLQBC2a becomes CLQDB2a.
    editor->cbCardioWaveBank->setCurrentIndex(1);
    editor->cbCardioWaveBankChange();
    editor->cbCardioWave->setCurrentIndex(1);
    editor->btnApplyClick();
    editor.reset();

    const std::string file = readFile("Data/dfx.dat");
    const struct {
        int number;
        std::string text;
    } expected[] = {
        {9, "TA01a\tCHECK ENERGY=360J+/-15%, TIME<45sec"},
        {12, "XY ^\tSET PACER LOAD=1500 OHMS"},
        {11, "PP\tCHECK AMPL=250mA+/-20%,RATE=220+/-9PPM"},
        {14, "NB\tCHECK NOISE IMMUNITY >= 6mV"},
        {10, "CLQDB2a\tCHECK SYNC & ENERGY= 50J+/-05%"},
    };
    for (const auto &e : expected) {
        const TDefInstr test = testAt(file, e.number);
        // Bytes 2 to 42 are 41 characters: code, tab and task, padded with spaces. Byte 0 is 'D'
        // in every edited record.
        std::string text(test.bytes.begin() + 2, test.bytes.begin() + 43);
        EXPECT_EQ(e.text + std::string(41 - e.text.size(), ' '), text) << e.number;
        EXPECT_EQ('D', test.bytes[0]);
    }
}

TEST_F(TableEditorTest, AListWithoutASelectionLeavesItsLetter)
{
    std::vector<TDefInstr> tests = sampleTests();
    // None of the letters at bytes 3 to 7 match a list entry, so the wave, tolerance and trigger
    // boxes load with no selection.
    tests[7] = testOf('p', "E?@97z\tCHECK ENERGY=100J+/-07%");
    writeFile("Data/dfx.dat", bytesOfTests(tests) + std::string(132, 'Z'));
    TDefiraTableEditor editor(nullptr);
    editor.sgTestTable->setRow(8);
    EXPECT_EQ(-1, editor.cbEnergyWave->currentIndex());
    EXPECT_EQ(-1, editor.cbEnergyTol->currentIndex());
    EXPECT_EQ(-1, editor.cbEnergyTrigger->currentIndex());
    editor.tbEditClick();
    editor.btnApplyClick();
    // tests() exposes the in-memory records after Apply; index 7 is test 8.
    const TDefInstr &test = editor.tests()[7];
    EXPECT_EQ("E", std::string(1, char(test.bytes[2])));
    EXPECT_EQ('H', test.bytes[3]) << "an unknown range reads, and is written, as High";
    EXPECT_EQ('@', test.bytes[4]);
    EXPECT_EQ('9', test.bytes[5]) << "no wave chosen: the scale digit stays";
    EXPECT_EQ('7', test.bytes[6]);
    EXPECT_EQ('z', test.bytes[7]);
    EXPECT_EQ("CHECK ENERGY=100J+/-07%", test.getTask());
}

TEST_F(TableEditorTest, ClosingWritesTheTestsAndThreeClearedRecords)
{
    // Bytes past the 150 records ("TAIL") must survive the close-time write.
    writeFile("Data/dfx.dat", sampleFile() + "TAIL");
    { TDefiraTableEditor editor(nullptr); }
    const TDefInstr cleared;
    std::string expected = bytesOfTests(sampleTests());
    expected[7 * 44 + 3] = 'H'; // test 8 was shown and its range byte read
    for (int i = 0; i < 3; ++i)
        expected.append(cleared.bytes.begin(), cleared.bytes.end());
    const std::string file = readFile("Data/dfx.dat");
    EXPECT_EQ(expected + "TAIL", file);
    // The window state is saved to defiraeditor.ini when the editor closes.
    EXPECT_NE(-1, kv::TIniFile(path("defiraeditor.ini")).ReadInteger("DefiraTableEditor", "WINDOWSTATE", -1))
        << "the settings are written at closing too";
}

TEST_F(TableEditorTest, ATableThatWasNotReadIsNeverWritten)
{
    {
        kvtest::MessageBoxScript boxes;
        // A missing table raises a stop box and leaves the grid with its header and one empty row.
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        TDefiraTableEditor editor(nullptr);
        EXPECT_EQ(2, editor.sgTestTable->RowCount());
    }
    // Closing after a failed read writes nothing, so no file is created.
    EXPECT_FALSE(exists("Data/dfx.dat")) << "a missing table stays missing";

    writeFile("Data/dfx.dat", sampleFile());
    {
        // A file that exists but cannot be opened raises the same box and keeps its bytes.
        kvtest::UnreadableFile unreadable(path("Data/dfx.dat"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        TDefiraTableEditor editor(nullptr);
    }
    EXPECT_EQ(sampleFile(), readFile("Data/dfx.dat"));

    std::vector<TDefInstr> none;
    const int number = 12;
    { TDefiraTableEditor editor(nullptr, &none, &number); }
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(sampleFile(), readFile("Data/dfx.dat")) << "the caller had no table either";
}

TEST_F(TableEditorTest, SpinEditsTakeNoTyping)
{
    auto editor = openOn(12);
    editor->tbEditClick();
    const auto press = [&editor](int key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->spinPacerLoad, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor->spinPacerLoad, &up);
    };
    // Digits, Backspace and Delete are all ignored, so the value stays at 200.
    press(Qt::Key_9, "9");
    press(Qt::Key_Backspace, "\b");
    press(Qt::Key_Delete, "\x7f");
    EXPECT_EQ(200, editor->spinPacerLoad->value());
    EXPECT_EQ("200", editor->spinPacerLoad->text().toStdString());
    // Only stepping changes the value: one Up press takes 200 to 250.
    press(Qt::Key_Up, "");
    EXPECT_EQ(250, editor->spinPacerLoad->value());
}

TEST_F(TableEditorTest, PrintsTheListing)
{
    auto editor = openOn(1);
    // A recording printer with a 6600 by 4800 page captures each text drawn and its font, and the
    // script answers the print dialog with OK.
    auto installed = kvtest::RecordingPrinter::install(6600, 4800);
    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrOk);
    editor->tbPrintClick();
    dialogs.verify();
    const auto &pages = installed->printer().pages();
    ASSERT_FALSE(pages.empty());
    ASSERT_GE(pages[0].texts.size(), 3u);
    EXPECT_EQ("KV480 Defira Test Listing", pages[0].texts[0].text);
    EXPECT_TRUE(pages[0].texts[0].font.Style & kv::fsBold);
    EXPECT_EQ(0u, pages[0].texts[1].text.find("Test No.  Test Type"));
    EXPECT_TRUE(pages[0].texts[1].font.Style & kv::fsUnderline);

    // The same listing, built without a dialog, is landscape with one row per test (147).
    GridListing listing;
    editor->fillListing(listing);
    EXPECT_TRUE(listing.landscape);
    EXPECT_EQ(147u, listing.rows.size());
    const std::string pdf = path("table.pdf");
    // The PDF printer is installed only for this call, and the previous printer is restored before
    // the assertions.
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    const bool printed = printGridListing(kv::currentPrinter(), listing);
    kv::setCurrentPrinter(std::move(previous));
    ASSERT_TRUE(printed);
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}

TEST_F(TableEditorTest, EveryPagePassesTheUsabilityCheck)
{
    auto editor = openOn(1);
    // Fixed height with a minimum width; the window is shown so layout runs before each page is
    // checked.
    EXPECT_EQ(590, editor->height());
    EXPECT_GE(editor->width(), 795);
    editor->show();
    for (int row = 1; row <= 16; ++row) {
        editor->sgTestTable->setRow(row);
        // Processing events lets the newly selected page lay out before the usability scan.
        QApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor)) << row;
    }
}
