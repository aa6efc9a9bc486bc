// The Saturix test table editor offscreen on a real "Data\sin.dat": pages, default tasks and the
// tolerances read back, edit and view modes, Apply and Cancel, what is written at the end, printing.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/UnreadableFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace saturixtest;

namespace {

// SpO2 97 (0), 60 BPM (4), amplitude 100 (0), Off (0).
const std::vector<Tsatinstr> &knownTests()
{
    static const std::vector<Tsatinstr> tests = {
        simulationTest(0, 4, 0, 0, "CHECK SPO2=95-99%,RATE=60 BPM"),  // 1: the default with +-2, none
        simulationTest(0, 4, 0, 0, "MY OWN CHECK"),                   // 2: typed by hand
        simulationTest(0, 4, 3, 0, "CHECK SPO2=97%,RATE=60,AMP=20%"), // 3: amplitude 20
        alarmTest('S', 0, 2, "TEST SPO2 ALARM: ADULT 97%->90%"),      // 4
        alarmTest('R', 1, 23, "TEST RATE ALARM: NEONATE 145->250BPM"), // 5
        alarmTest('L', 1, 0, "TEST LOW SIGNAL ALM: NEONATE 40->10%"), // 6
        alarmTest('M', 1, 3, "TEST ARTIFACT ALM: NEONATE MOVEMENT", 0), // 7
        sensorTest("CHECK SENSOR LEADS"),                             // 8
        simulationTest(9, 4, 0, 0, "BAD SPO2 CODE"),                  // 9: SpO2 code outside its list
    };
    return tests;
}

class TableEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        table = testTable(knownTests());
        writeFile("Data/sin.dat", table);
    }

    static void select(TSaturixTableEditor &editor, int row)
    {
        editor.sgTestTable->setRow(row);
    }

    static std::string task(const TSaturixTableEditor &editor)
    {
        return editor.txtTask->text().toStdString();
    }

    std::string table;
};

} // namespace

TEST_F(TableEditorTest, SelectingATestShowsItsPageAndWhetherItsTaskIsTheDefault)
{
    TSaturixTableEditor editor(nullptr);
    EXPECT_EQ("Saturix Test Table Editor", editor.windowTitle().toStdString());
    EXPECT_EQ(64, editor.sgTestTable->RowCount());
    EXPECT_FALSE(editor.sgTestTable->multiSelect);
    EXPECT_EQ(-1, editor.sgTestTable->sortCol);
    EXPECT_FALSE(editor.editing());

    struct Case {
        int row;
        QWidget *page;
        bool defaultTask;
        int length;
    };
    const Case cases[] = {
        {1, editor.pgSim, true, 35},     {2, editor.pgSim, false, 35},   {3, editor.pgSim, true, 35},
        {4, editor.pgSpo2, true, 36},    {5, editor.pgRate, true, 36},   {6, editor.pgSignal, true, 36},
        {7, editor.pgMotion, true, 35},  {8, editor.pgSensor, true, 41}, {9, editor.pgSim, true, 35},
    };
    for (const Case &c : cases) {
        select(editor, c.row);
        EXPECT_EQ(c.page, editor.pgInstrPanel->currentWidget()) << c.row;
        EXPECT_EQ(c.defaultTask, editor.chkDefTask->isChecked()) << c.row;
        EXPECT_EQ(c.length, editor.txtTask->maxLength()) << c.row;
        EXPECT_EQ(knownTests()[std::size_t(c.row - 1)].getTask(), task(editor)) << "the stored task shows";
    }
    select(editor, 1);
    EXPECT_EQ(2, editor.cbSimSpo2Tol->currentIndex()) << "95-99 around 97";
    EXPECT_EQ(0, editor.cbSimRateTol->currentIndex());
    select(editor, 7);
    EXPECT_TRUE(editor.radMotionNeonate->isChecked());
    EXPECT_EQ(0, editor.cbMotion->currentIndex());
    select(editor, 8);
    EXPECT_TRUE(editor.chkDefTask->isHidden()) << "a sensor test hides the box";
    select(editor, 9);
    EXPECT_EQ(-1, editor.cbSimSpo2->currentIndex()) << "a code outside the list chooses nothing";
}

TEST_F(TableEditorTest, DefaultTasksFollowTheValues)
{
    TSaturixTableEditor editor(nullptr);
    select(editor, 1);
    editor.setEditMode();
    ASSERT_TRUE(editor.chkDefTask->isChecked());
    EXPECT_TRUE(editor.txtTask->isReadOnly());
    editor.cbSimRateTol->setCurrentIndex(1);
    editor.cbSimChange();
    EXPECT_EQ("CHECK SPO2=95-99%,RATE=59-61 BPM", task(editor));
    editor.cbSimPulse->setCurrentIndex(5);
    editor.cbSimChange();
    EXPECT_EQ("CHECK SPO2=95-99%,RATE=60,AMP=10%", task(editor));
    editor.cbSimPulse->setCurrentIndex(0);
    editor.cbSimMotion->setCurrentIndex(3);
    editor.cbSimChange();
    EXPECT_EQ("CHECK SPO2=97%,RATE=60,(TREMOR)", task(editor));

    editor.btnEditCancelClick();
    select(editor, 5);
    editor.setEditMode();
    editor.radRateAdult->click();
    EXPECT_EQ("TEST RATE ALARM: ADULT 72->250BPM", task(editor)) << "a patient button rebuilds the task";
    editor.cbRate->setCurrentIndex(4);
    editor.cbRateChange();
    EXPECT_EQ("TEST RATE ALARM: ADULT 72->60BPM", task(editor));
}

TEST_F(TableEditorTest, UncheckingTheBoxLetsTheTaskBeTyped)
{
    TSaturixTableEditor editor(nullptr);
    select(editor, 2);
    editor.setEditMode();
    EXPECT_FALSE(editor.chkDefTask->isChecked());
    EXPECT_FALSE(editor.txtTask->isReadOnly());
    editor.chkDefTask->click();
    EXPECT_EQ("CHECK SPO2=97%,RATE=60 BPM", task(editor)) << "checking it builds the default";
    EXPECT_TRUE(editor.txtTask->isReadOnly());
    editor.chkDefTask->click();
    editor.txtTask->clear();
    editor.txtTask->setFocus();
    QTest::keyClicks(editor.txtTask, "own words");
    EXPECT_EQ("OWN WORDS", task(editor)) << "typed in upper case";
    editor.btnEditApplyClick();
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ("OWN WORDS", editor.tests[1].getTask());
    EXPECT_EQ("OWN WORDS", editor.sgTestTable->Cells(2, 2).toStdString());
}

TEST_F(TableEditorTest, ApplyWritesThePageIntoTheRecord)
{
    TSaturixTableEditor editor(nullptr);
    select(editor, 4);
    editor.setEditMode();
    editor.radSpo2Neonate->click();
    editor.cbSpo2->setCurrentIndex(5);
    editor.cbSpo2Change();
    EXPECT_EQ("TEST SPO2 ALARM: NEONATE 93%->55%", task(editor));
    editor.btnEditApplyClick();
    const Tsatinstr &test = editor.tests[3];
    EXPECT_EQ(1, test.getPatient());
    EXPECT_EQ(5, test.getSpo2Alarm());
    EXPECT_EQ("TEST SPO2 ALARM: NEONATE 93%->55%", test.getTask());
    EXPECT_EQ(Tsatinstr::Spo2Alarm, test.getTestType()) << "the codes before the TAB stay";

    select(editor, 9);
    editor.setEditMode();
    editor.cbSimRate->setCurrentIndex(0);
    editor.btnEditApplyClick();
    EXPECT_EQ(9, editor.tests[8].getSimSpo2()) << "a box without a choice keeps its stored code";
    EXPECT_EQ(0, editor.tests[8].getSimRate());
}

TEST_F(TableEditorTest, CancelRestoresThePageAndLeavesTheRecord)
{
    TSaturixTableEditor editor(nullptr);
    select(editor, 4);
    const Tsatinstr before = editor.tests[3];
    editor.setEditMode();
    editor.cbSpo2->setCurrentIndex(0);
    editor.cbSpo2Change();
    editor.btnEditCancelClick();
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(before.bytes, editor.tests[3].bytes);
    EXPECT_EQ(2, editor.cbSpo2->currentIndex());
    EXPECT_EQ("TEST SPO2 ALARM: ADULT 97%->90%", task(editor));

    select(editor, 1);
    editor.setEditMode();
    editor.cbSimSpo2Tol->setCurrentIndex(3);
    editor.cbSimChange();
    editor.btnEditCancelClick();
    EXPECT_EQ(2, editor.cbSimSpo2Tol->currentIndex()) << "the stored tolerance again";
    EXPECT_EQ("CHECK SPO2=95-99%,RATE=60 BPM", task(editor));

    select(editor, 2);
    editor.setEditMode();
    editor.chkDefTask->click();
    editor.btnEditCancelClick();
    EXPECT_FALSE(editor.chkDefTask->isChecked()) << "the box as it was when editing began";
    EXPECT_EQ("MY OWN CHECK", task(editor));
}

TEST_F(TableEditorTest, EditAndViewModesSwitchTheControls)
{
    TSaturixTableEditor editor(nullptr);
    editor.show();
    EXPECT_FALSE(editor.btnEditApply->isEnabled());
    EXPECT_FALSE(editor.cbSimSpo2->isEnabled());
    EXPECT_TRUE(editor.btnOK->isEnabled());
    EXPECT_EQ(QColor(0xE8, 0xF1, 0xF9), editor.sgTestTable->altRowColor);
    const QPoint row3 = editor.sgTestTable->CellRect(1, 3).center();
    QTest::mouseClick(editor.sgTestTable->viewport(), Qt::LeftButton, {}, row3);
    QTest::mouseDClick(editor.sgTestTable->viewport(), Qt::LeftButton, {}, row3);
    EXPECT_TRUE(editor.editing());
    EXPECT_EQ(3, editor.sgTestTable->Row());
    EXPECT_TRUE(editor.cbSimSpo2->isEnabled());
    for (QWidget *off : std::initializer_list<QWidget *>{editor.sgTestTable, editor.btnOK, editor.tbEdit, editor.tbPrint})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(editor.tbHelp->isEnabled());
    EXPECT_EQ(QColor(0xEE, 0xEE, 0xEE), editor.sgTestTable->altRowColor);
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.editing()) << "Esc cancels the edit";
}

TEST_F(TableEditorTest, ClosingWritesOnlyTheTestsAndOnlyWhatWasApplied)
{
    {
        TSaturixTableEditor editor(nullptr);
        select(editor, 8);
        editor.setEditMode();
        editor.txtTask->setText("CHANGED");
        editor.btnEditApplyClick();
        select(editor, 2);
        editor.setEditMode();
        editor.txtTask->setText("PENDING");
        editor.close();
    }
    const std::string written = readFile("Data/sin.dat");
    ASSERT_EQ(table.size(), written.size());
    EXPECT_EQ(table.substr(0, 572), written.substr(0, 572));
    EXPECT_EQ(table.substr(3344), written.substr(3344));
    Tsatinstr sensor;
    std::copy_n(written.begin() + (12 + 8) * 44, 44, sensor.bytes.begin());
    EXPECT_EQ("CHANGED", sensor.getTask());
    EXPECT_EQ(entryOf(table, 14), entryOf(written, 14)) << "the pending edit is lost";
}

// Slots the analyzer never wrote hold 0xFF, which is nothing to show; the file keeps those bytes.
TEST_F(TableEditorTest, SlotsTheAnalyzerNeverWroteShowNothingAndKeepTheirBytes)
{
    std::vector<Tsatinstr> tests = knownTests();
    tests.resize(11);
    tests[9].bytes.fill(0xFF);
    tests[10].bytes.fill(0xFF);
    tests[10].bytes[1] = 'o';
    tests[10].bytes[2] = 'A';
    table = testTable(tests);
    writeFile("Data/sin.dat", table);
    {
        TSaturixTableEditor editor(nullptr);
        // Without a TAB the whole written text is the task: the alarm's one code letter.
        const struct {
            int row;
            const char *type, *task;
        } rows[] = {{10, "Error getting test type: ", ""}, {11, "Error getting alarm type: ", "A"}};
        for (const auto &r : rows) {
            EXPECT_EQ(r.type, editor.sgTestTable->Cells(1, r.row).toStdString());
            EXPECT_EQ(r.task, editor.sgTestTable->Cells(2, r.row).toStdString());
            select(editor, r.row);
            EXPECT_EQ(r.task, task(editor));
        }
        for (int row = 1; row < editor.sgTestTable->RowCount(); ++row)
            for (int col = 0; col < editor.sgTestTable->ColCount(); ++col)
                EXPECT_FALSE(editor.sgTestTable->Cells(col, row).contains(QChar(0xFF))) << col << ", " << row;
        editor.close();
    }
    EXPECT_EQ(table, readFile("Data/sin.dat"));
}

TEST_F(TableEditorTest, AnEditorWithoutTestsWritesNothing)
{
    // A missing file: the reading box; at the end nothing is created.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/sin.dat"))));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        TSaturixTableEditor editor(nullptr);
        EXPECT_EQ(2, editor.sgTestTable->RowCount());
        editor.tbEditClick();
        EXPECT_FALSE(editor.editing()) << "nothing to edit";
    }
    EXPECT_FALSE(exists("Data/sin.dat"));

    // An unreadable file: nothing written over it when it becomes readable again.
    writeFile("Data/sin.dat", table);
    {
        std::unique_ptr<TSaturixTableEditor> editor;
        {
            kvtest::UnreadableFile locked(path("Data/sin.dat"));
            ASSERT_TRUE(locked.holds());
            kvtest::MessageBoxScript boxes;
            boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                         kv::MB_ICONSTOP);
            editor = std::make_unique<TSaturixTableEditor>(nullptr);
        }
    }
    EXPECT_EQ(table, readFile("Data/sin.dat"));

    // A caller's empty table: handed back unchanged, nothing written.
    std::vector<Tsatinstr> empty;
    const int row = 3;
    { TSaturixTableEditor editor(nullptr, &empty, row); }
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(table, readFile("Data/sin.dat"));
}

TEST_F(TableEditorTest, OpenedOnACallersTestsItEditsTheRowAndHandsThemBack)
{
    std::vector<Tsatinstr> tests(knownTests().begin(), knownTests().end());
    tests.resize(63, simulationTest(0, 4, 0, 0, "CALLER"));
    {
        const int row = 5;
        TSaturixTableEditor editor(nullptr, &tests, row);
        editor.show();
        EXPECT_TRUE(editor.editing());
        EXPECT_EQ(5, editor.sgTestTable->Row());
        EXPECT_EQ(5, editor.sgTestTable->TopRow());
        EXPECT_EQ(editor.pgRate, editor.pgInstrPanel->currentWidget());
        editor.txtTask->setText("FROM THE SEQUENCE");
        editor.chkDefTask->setChecked(false);
        editor.txtTask->setText("FROM THE SEQUENCE");
        editor.btnEditApplyClick();
    }
    EXPECT_EQ("FROM THE SEQUENCE", tests[4].getTask());
    EXPECT_EQ("FROM THE SEQUENCE", [&] {
        Tsatinstr stored;
        const std::string written = readFile("Data/sin.dat");
        std::copy_n(written.begin() + 17 * 44, 44, stored.bytes.begin());
        return stored.getTask();
    }());
    {
        const int row = 0;
        TSaturixTableEditor editor(nullptr, &tests, row);
        EXPECT_FALSE(editor.editing());
        EXPECT_EQ(1, editor.sgTestTable->Row());
    }
}

TEST_F(TableEditorTest, TheListingPrintsTitleAndHeaderOnEveryPage)
{
    TSaturixTableEditor editor(nullptr);
    // Lines of 93 units: (5050 - 400) / 93 = 50 lines a page.
    auto installed = kvtest::RecordingPrinter::install(4800, 5050);
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        editor.btnPrintClick();
    }
    const auto &pages = installed->printer().pages();
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ(2u + 47, pages[0].texts.size());
    EXPECT_EQ(2u + 16, pages[1].texts.size());
    for (const auto &page : pages) {
        EXPECT_EQ("KV480 Saturix Test Listing", page.texts[0].text);
        EXPECT_EQ(kv::fsBold, page.texts[0].font.Style);
        EXPECT_EQ(200 + 2 * 93, page.texts[1].y);
        EXPECT_EQ(unsigned(kv::fsBold | kv::fsUnderline), page.texts[1].font.Style);
        EXPECT_EQ(0u, page.texts[1].text.find("Test No.  Test Type"));
        EXPECT_EQ(200 + 3 * 93, page.texts[2].y);
        EXPECT_EQ(4800 - 200, page.texts[2].clipRight);
    }
    EXPECT_EQ(0u, pages[1].texts[2].text.find("48 "));

    editor.setEditMode();
    editor.btnPrintClick(); // usable in view mode only: no dialog expected
}

TEST_F(TableEditorTest, HelpOpensTheTableEditorTopic)
{
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    TSaturixTableEditor editor(nullptr);
    editor.setEditMode();
    editor.tbHelp->click(); // usable in both modes
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kv::programPath("SaturixEditorHelp.chm"), calls[0].target);
    EXPECT_EQ("TestTableEditor.html", calls[0].topic);
}
