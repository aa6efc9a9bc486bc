// The Defira autosequence editor offscreen on a real test table file: a plain list of up to 24
// slots, Add's limit, the filter and Edit Test through the display list, port and Cancel, OK's
// words, the settings kept, and the print's top block.

#include "tests/Defiraplan/DefiraFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefiraAutoseqEditor.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace defiratest;

namespace {

// 147 tests: the type of test n (from 0) is n % 10, so every tenth test is an Energy test.
std::vector<TDefInstr> typedTable()
{
    const char *const samples[][2] = {
        {"K", "PROMPT"},
        {"p", "EHC21b\tCHECK ENERGY=200J+/-10%"},
        {"p", "TB01a\tCHECK ENERGY=150J+/-15%, TIME<10sec"},
        {"p", "CLQBC2a\tCHECK SYNC & ENERGY= 50J+/-05%"},
        {"p", "PA\tCHECK AMPL= 70mA+/-10%,RATE= 80+/-2PPM"},
        {"C", "XY D\tSET PACER LOAD=200 OHMS"},
        {"p", "REB1\tCHECK REFRACTORY TIME=250-300 msec"},
        {"p", "NA\tCHECK NOISE IMMUNITY >= 6mV"},
        {"p", "SEC\tCHECK SENSITIVITY <= 1.00mV"},
        {"p", "AWC1S"},
    };
    std::vector<TDefInstr> tests;
    for (int n = 0; n < 147; ++n)
        tests.push_back(testOf(samples[n % 10][0][0], samples[n % 10][1]));
    tests[0] = testOf('K', "FIRST PROMPT");
    return tests;
}

std::string tableFile()
{
    std::string bytes;
    for (const TDefInstr &t : typedTable())
        bytes.append(t.bytes.begin(), t.bytes.end());
    return bytes + std::string(132, 'Z');
}

TDefAutoSeq defAutoSeq(const TesterRecord &bytes)
{
    TDefAutoSeq record;
    std::copy_n(bytes.begin(), record.bytes.size(), record.bytes.begin());
    return record;
}

class AutoseqEditorTest : public DefiraTest {
protected:
    void SetUp() override
    {
        DefiraTest::SetUp();
        writeFile("Data/dfx.dat", tableFile());
    }

    std::unique_ptr<TDefiraAutoseqEditor> open(const TDefAutoSeq &record, int number = 5)
    {
        caller = TesterRecord(record.bytes.begin(), record.bytes.end());
        auto editor = std::make_unique<TDefiraAutoseqEditor>(nullptr, defiraInstrument(), &caller, number);
        editor->show();
        QApplication::processEvents();
        return editor;
    }

    static void selectTests(TDefiraAutoseqEditor &editor, int first, int count)
    {
        editor.sgInstr->deselectAll();
        for (int row = first; row < first + count; ++row)
            editor.sgInstr->selectRow(row);
    }

    TesterRecord caller;
};

TDefAutoSeq withSteps(int count)
{
    TDefAutoSeq record;
    for (int i = 0; i < count; ++i)
        record.setStep(i, 100 + i);
    return record;
}

} // namespace

TEST_F(AutoseqEditorTest, ADefaultRecordOpensWithNoStepsOnPortThree)
{
    auto editor = open(TDefAutoSeq());
    EXPECT_EQ("Defira Autosequence Editor - Autosequence No. 5", editor->windowTitle().toStdString());
    EXPECT_EQ(0u, editor->steps().size());
    EXPECT_EQ("3", editor->cbTesterPort->currentText().toStdString());
    EXPECT_EQ(147, editor->sgInstr->getDispLstSize());
    EXPECT_EQ(11, editor->cbFilterType->count());
    EXPECT_EQ("Pacer Noise Immunity", editor->cbFilterType->itemText(8).toStdString());
    EXPECT_EQ("Filter Tests By Test Type", editor->cbFilterType->toolTip().toStdString());
    const std::vector<std::string> headings = {"Test No.", "Test Type", "Task", "Wave", "Wave Scale"};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(headings[std::size_t(col)], editor->sgInstr->Cells(col, 0).toStdString());
    EXPECT_EQ("Step", editor->sgAutoSeq->Cells(0, 0).toStdString());
    EXPECT_EQ("Wave Scale", editor->sgAutoSeq->Cells(5, 0).toStdString());
    EXPECT_EQ("2", editor->sgInstr->Cells(0, 2).toStdString());
    EXPECT_EQ("Energy", editor->sgInstr->Cells(1, 2).toStdString());
    EXPECT_EQ("Asystole - Random Baseline (ASYS1)", editor->sgInstr->Cells(3, 2).toStdString());
    EXPECT_EQ("x2  ", editor->sgInstr->Cells(4, 2).toStdString());
    editor->resize(795, 590);
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor));
}

// Column widths stored by a program that drew a smaller font (or by a user who narrowed them): the
// test type and wave names still show whole in both editors, and with ten steps in the step grid.
TEST_F(AutoseqEditorTest, ALayoutStoredForASmallerFontStillShowsEveryName)
{
    std::string ini;
    for (const char *grid : {"sgInstr", "sgAutoSeq", "sgTestTable"})
        ini += std::string("[") + grid + "]\r\nCOL_0_WIDTH=30\r\nCOL_1_WIDTH=60\r\nCOL_2_WIDTH=60\r\n"
               "COL_3_WIDTH=60\r\nCOL_4_WIDTH=60\r\n";
    writeFile("defiraeditor.ini", ini);
    auto editor = open(withSteps(10));
    editor->resize(795, 590);
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor));
    editor.reset();
    TDefiraTableEditor table(nullptr);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(table));
}

TEST_F(AutoseqEditorTest, StepWordsAreAPlainListOfSlots)
{
    EXPECT_EQ(testersteps::StepList{}, TDefiraAutoseqEditor::stepsOfRecord(TDefAutoSeq()));
    TDefAutoSeq record = withSteps(24);
    EXPECT_EQ(24u, TDefiraAutoseqEditor::stepsOfRecord(record).size());
    record.setWord(3, 0);
    EXPECT_EQ((testersteps::StepList{100, 101, 102}), TDefiraAutoseqEditor::stepsOfRecord(record));
    record.setWord(0, 0x0005); // a word below the table's: a slot no test has
    EXPECT_EQ(unsigned(5 + 32527), TDefiraAutoseqEditor::stepsOfRecord(record).front());

    for (int i = 0; i < 24; ++i)
        record.setWord(i, 0xAAAA);
    TDefiraAutoseqEditor::storeStepList({0, 146, 7}, record);
    const std::vector<std::uint16_t> expected = {0x80F1, 0x80F1 + 146, 0x80F8};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i < 3 ? expected[std::size_t(i)] : 0, record.word(i)) << i;
}

TEST_F(AutoseqEditorTest, AddAppendsUpToTwentyFourSteps)
{
    auto editor = open(withSteps(20));
    selectTests(*editor, 1, 5);
    editor->tbAddTestClick();
    EXPECT_EQ(20u, editor->steps().size()) << "20 + 5 is too many";
    selectTests(*editor, 1, 4);
    editor->tbAddTestClick();
    ASSERT_EQ(24u, editor->steps().size());
    EXPECT_EQ((testersteps::StepList{0, 1, 2, 3}), testersteps::StepList(editor->steps().begin() + 20, editor->steps().end()));
    EXPECT_EQ("24", editor->sgAutoSeq->Cells(0, 24).toStdString());
    EXPECT_EQ("4", editor->sgAutoSeq->Cells(1, 24).toStdString());

    // Any step may go, the first and the last included.
    editor->sgAutoSeq->deselectAll();
    editor->sgAutoSeq->selectRow(1);
    editor->sgAutoSeq->selectRow(24);
    editor->tbDeleteTestClick();
    EXPECT_EQ(22u, editor->steps().size());
    EXPECT_EQ(101u, editor->steps().front());

    editor->txtTitle1->setText("CRASH CART");
    editor->btnOKClick();
    const TDefAutoSeq stored = defAutoSeq(caller);
    EXPECT_EQ("CRASH CART", stored.getTitle1());
    EXPECT_EQ(22, stored.getStepCount());
    EXPECT_EQ(101, stored.getStep(0));
    EXPECT_EQ(2, stored.getStep(21));
    EXPECT_EQ(0, stored.word(22));
    EXPECT_EQ(0, stored.word(23));
    EXPECT_EQ(3, stored.getTesterPort());
}

TEST_F(AutoseqEditorTest, CancelAfterAPortChangeLeavesTheRecord)
{
    const TDefAutoSeq original = withSteps(2);
    auto editor = open(original);
    editor->cbTesterPort->setCurrentIndex(5);
    editor->txtTitle2->setText("WARD");
    editor->btnCancelClick();
    EXPECT_EQ(TesterRecord(original.bytes.begin(), original.bytes.end()), caller);

    auto again = open(original);
    again->cbTesterPort->setCurrentIndex(5);
    again->btnOKClick();
    EXPECT_EQ(6, defAutoSeq(caller).getTesterPort());
}

TEST_F(AutoseqEditorTest, EditTestOpensTheTestOfTheCurrentRow)
{
    auto editor = open(TDefAutoSeq());
    editor->cbFilterType->setCurrentIndex(2); // "Energy": tests 2, 12, 22, ...
    editor->cbFilterTypeChange();
    ASSERT_EQ(15, editor->sgInstr->getDispLstSize());
    EXPECT_EQ("12", editor->sgInstr->Cells(0, 2).toStdString());
    editor->sgInstr->setRow(2);
    editor->sgInstr->deselectAll();
    editor->sgInstr->selectRow(2);
    std::string shown;
    bool editing = false;
    kvtest::ModalScript dialogs;
    dialogs.expect("TDefiraTableEditor", [&shown, &editing](QDialog &d) {
        auto &table = static_cast<TDefiraTableEditor &>(d);
        shown = table.lblTestNum->text().toStdString();
        editing = table.editing();
        table.txtEnergyEnergy->setText("99");
        table.btnApplyClick();
        table.btnOKClick();
    });
    editor->tbEditTestClick();
    dialogs.verify();
    EXPECT_EQ("Test No. 12", shown);
    EXPECT_TRUE(editing);
    EXPECT_EQ("CHECK ENERGY= 99J+/-10%", editor->sgInstr->Cells(2, 2).toStdString()) << "the grid shows the edit";
    EXPECT_EQ("CHECK ENERGY= 99J+/-10%", editor->tests()[11].getTask());
    std::string file = readFile("Data/dfx.dat");
    TDefInstr written;
    std::copy_n(file.begin() + 11 * 44, 44, written.bytes.begin());
    EXPECT_EQ("CHECK ENERGY= 99J+/-10%", written.getTask());
    EXPECT_EQ(std::string(132, '\xFF').substr(0, 2), file.substr(147 * 44 + 2, 2)) << "148 to 150 cleared";
}

TEST_F(AutoseqEditorTest, TheFilterComesBackAtTheNextOpening)
{
    {
        auto editor = open(TDefAutoSeq());
        editor->cbFilterType->setCurrentIndex(6);
        editor->cbFilterTypeChange();
        editor->btnCancelClick();
    }
    EXPECT_EQ(6, kv::TIniFile(path("defiraeditor.ini")).ReadInteger("DefiraAutoseqEditor", "FILTER_TESTTYPE", -1));
    auto editor = open(TDefAutoSeq());
    EXPECT_EQ(6, editor->cbFilterType->currentIndex());
    ASSERT_EQ(15, editor->sgInstr->getDispLstSize()) << "Pacer Load tests only, before the form shows";
    EXPECT_EQ("Pacer Load", editor->sgInstr->Cells(1, 1).toStdString());
}

TEST_F(AutoseqEditorTest, TheNumberColumnsSortByNumber)
{
    auto editor = open(TDefAutoSeq());
    editor->sgInstrHeaderClick(4); // "Wave Scale" ascending: no scale (-1) first, then x1, x2, x0.5
    EXPECT_EQ("", editor->sgInstr->Cells(4, 1).toStdString());
    EXPECT_EQ("1", editor->sgInstr->Cells(0, 1).toStdString()) << "ties keep the slot order";
    const int last = editor->sgInstr->getDispLstSize();
    EXPECT_EQ("x2  ", editor->sgInstr->Cells(4, last).toStdString());
    editor->sgInstrHeaderClick(0);
    editor->sgInstrHeaderClick(0);
    EXPECT_EQ("147", editor->sgInstr->Cells(0, 1).toStdString());
}

TEST_F(AutoseqEditorTest, ThePrintHasTitleAndPortLinesAndNoChannels)
{
    TDefAutoSeq record = withSteps(3);
    record.setTitles("ER", "BAY 2");
    auto editor = open(record, 7);
    GridListing listing;
    editor->fillListing(listing);
    std::vector<std::string> top;
    for (const ListingTopLine &line : listing.top)
        top.push_back(line.text);
    EXPECT_EQ((std::vector<std::string>{"KV480 Defira Autosequence #7", "Title 1: ER", "Title 2: BAY 2", "Tester Port: 3"}),
              top);
    EXPECT_EQ(6u, listing.header.size());
    EXPECT_EQ(3u, listing.rows.size());

    auto installed = kvtest::RecordingPrinter::install();
    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrOk);
    editor->tbPrintClick();
    dialogs.verify();
    ASSERT_FALSE(installed->printer().pages().empty());
    EXPECT_EQ("KV480 Defira Autosequence #7", installed->printer().pages()[0].texts[0].text);
}

TEST_F(AutoseqEditorTest, DropsInsertAndMoveAnyStep)
{
    auto editor = open(withSteps(20));
    editor->resize(795, 590);
    QApplication::processEvents();
    const auto rowPoint = [&editor](int row) {
        editor->sgAutoSeq->setTopRow(std::max(1, row - 2));
        return editor->sgAutoSeq->CellRect(1, row).center();
    };
    selectTests(*editor, 1, 5);
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, rowPoint(3))) << "20 + 5 is too many";
    selectTests(*editor, 8, 4); // tests 8 to 11
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, rowPoint(1))) << "even before the first step";
    editor->sgAutoSeqDragDrop(editor->sgInstr, rowPoint(1));
    ASSERT_EQ(24u, editor->steps().size());
    EXPECT_EQ((testersteps::StepList{7, 8, 9, 10, 100}), testersteps::StepList(editor->steps().begin(), editor->steps().begin() + 5));

    // Inside the step list: any unselected row takes the selected steps, the first one included.
    editor->sgAutoSeq->deselectAll();
    editor->sgAutoSeq->selectRow(1);
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, rowPoint(1))) << "a selected row takes no drop";
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, rowPoint(6)));
    editor->sgAutoSeqDragDrop(editor->sgAutoSeq, rowPoint(6));
    EXPECT_EQ((testersteps::StepList{8, 9, 10, 100, 7, 101}), testersteps::StepList(editor->steps().begin(), editor->steps().begin() + 6));
    EXPECT_EQ(24u, editor->steps().size());
}
