// The Perfuva autosequence editor offscreen on a real test table file: the step list read from and
// written to the record, Add and Delete, drops and moves with their limits, the filter and the sort,
// OK and Cancel, and the settings kept either way.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "Plugins/Perfuvaplan/TesterDropBar.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <cstdio>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace perfuvatest;

namespace {

// Tests 1-40 on one channel, 41-50 on two; types Rate, Volume, PCA, Occlusion in turn.
std::vector<TPerInstr> fullTable()
{
    // Builds the table written in SetUp. n % 4 picks the type, so test No. 1 is Rate and No. 2 is
    // Volume. n < 40 picks one channel, so tests No. 41 to 50 use two.
    std::vector<TPerInstr> tests;
    for (int n = 0; n < 50; ++n)
        tests.push_back(perfuvaTest(n % 4, n < 40 ? 1 : 2));
    return tests;
}

TesterRecord recordBytes(const TPerAutoSeq &record)
{
    return TesterRecord(record.bytes.begin(), record.bytes.end());
}

TPerAutoSeq perAutoSeq(const TesterRecord &bytes)
{
    TPerAutoSeq record;
    // This copies record.bytes.size() bytes, so the source must be at least that long.
    std::copy_n(bytes.begin(), record.bytes.size(), record.bytes.begin());
    return record;
}

std::vector<unsigned> testsOf(const testersteps::StepList &steps)
{
    // Drops the first step (the head) and the last (the closing slot), so the list must hold both.
    return {steps.begin() + 1, steps.end() - 1};
}

std::vector<std::string> column(const TkvStringGrid &grid, int col)
{
    // Row 0 is the header, so the texts start at row 1.
    std::vector<std::string> texts;
    for (int row = 1; row < grid.RowCount(); ++row)
        texts.push_back(grid.Cells(col, row).toStdString());
    return texts;
}

class AutoseqEditorTest : public PerfuvaTest {
protected:
    void SetUp() override
    {
        PerfuvaTest::SetUp();
        // Each test starts from the fifty-test table in Data/pfv.dat.
        writeFile("Data/pfv.dat", perfuvaTable(fullTable()));
    }

    std::unique_ptr<TPerfuvaAutoseqEditor> open(const TPerAutoSeq &record, int number = 3)
    {
        // caller gets the record's bytes, and the editor gets caller's address, so OK writes back
        // into caller. A later open() overwrites caller. number appears in the window title.
        caller = recordBytes(record);
        auto editor = std::make_unique<TPerfuvaAutoseqEditor>(nullptr, perfuvaInstrument(), &caller, number);
        editor->show();
        QApplication::processEvents();
        return editor;
    }

    static void selectTests(TPerfuvaAutoseqEditor &editor, std::vector<int> rows)
    {
        // The selection is cleared first, so afterwards it holds exactly the given rows.
        editor.sgInstr->deselectAll();
        for (int row : rows)
            editor.sgInstr->selectRow(row);
    }

    static void selectSteps(TPerfuvaAutoseqEditor &editor, std::vector<int> rows)
    {
        editor.sgAutoSeq->deselectAll();
        for (int row : rows)
            editor.sgAutoSeq->selectRow(row);
    }

    static QPoint stepPoint(TPerfuvaAutoseqEditor &editor, int row)
    {
        // Returns the centre of column 1 in a step row, used as a drop point.
        return editor.sgAutoSeq->CellRect(1, row).center();
    }

    TesterRecord caller;
};

std::vector<int> numbers(int from, int to)
{
    // The range is inclusive: numbers(0, 10) gives eleven tests.
    std::vector<int> list;
    for (int n = from; n <= to; ++n)
        list.push_back(n);
    return list;
}

} // namespace

TEST_F(AutoseqEditorTest, ADefaultRecordShowsTheHeadAndClosingRows)
{
    // A default TPerAutoSeq, unlike a cleared one, reads as head 0 and a closing slot shown as
    // "HEAD 4".
    auto editor = open(TPerAutoSeq());
    EXPECT_EQ("Perfuva Autosequence Editor - Autosequence No. 3", editor->windowTitle().toStdString());
    ASSERT_EQ(3, editor->sgAutoSeq->RowCount());
    EXPECT_EQ((std::vector<std::string>{"1", "", "", "", "HEAD 0"}),
              (std::vector<std::string>{editor->sgAutoSeq->Cells(0, 1).toStdString(), editor->sgAutoSeq->Cells(1, 1).toStdString(),
                                        editor->sgAutoSeq->Cells(2, 1).toStdString(), editor->sgAutoSeq->Cells(3, 1).toStdString(),
                                        editor->sgAutoSeq->Cells(4, 1).toStdString()}));
    EXPECT_EQ("2", editor->sgAutoSeq->Cells(0, 2).toStdString());
    EXPECT_EQ("HEAD 4", editor->sgAutoSeq->Cells(4, 2).toStdString());
    // One channel: the forty one-channel tests, in table order.
    EXPECT_EQ(40, editor->sgInstr->getDispLstSize());
    EXPECT_EQ("1", editor->sgInstr->Cells(0, 1).toStdString());
    EXPECT_EQ("Rate", editor->sgInstr->Cells(1, 1).toStdString());
    EXPECT_EQ("SET PUMP RATE=10.00ml/h AND VTBI=2.000ml", editor->sgInstr->Cells(3, 1).toStdString());
    // sortCol -1 means the step list starts unsorted.
    EXPECT_EQ(-1, editor->sgAutoSeq->sortCol);
    EXPECT_EQ(QColor(0xE8, 0xF1, 0xF9), editor->sgInstr->altRowColor);
    EXPECT_TRUE(editor->sgInstr->multiSelect && editor->sgAutoSeq->multiSelect);
}

TEST_F(AutoseqEditorTest, RecordWordsBecomeAStepListWithHeadAndClosingSlot)
{
    // Word lists from word 0; the closing word is implied at the end of the list.
    struct Case {
        const char *name;
        std::vector<std::uint16_t> words;
        testersteps::StepList steps;
    };
    // In these cases, word 0x8079 + n is head n. The words 0x807E + 2t, 0x807F + 2t are test t, so
    // 0x8084, 0x8085 is test 3. 0x807D closes the list. A first word that is no head gives head 0.
    // 0x80E2 would be test 50, beyond tests 0 to 49, so it is dropped.
    const std::vector<Case> cases = {
        {"all zero", {}, {0, 4}},
        {"head only", {0x807A}, {1, 4}},
        {"two tests", {0x807B, 0x807E, 0x807F, 0x8084, 0x8085, 0x807D}, {2, 0, 3, 4}},
        {"odd count, half a pair dropped", {0x8079, 0x8080, 0x8081, 0x8082}, {0, 1, 4}},
        {"pair out of order dropped", {0x8079, 0x807F, 0x807E, 0x8080, 0x8081, 0x807D}, {0, 1, 4}},
        {"no head: channel 1", {0x1234, 0x807E, 0x807F, 0x807D}, {0, 0, 4}},
        {"closing head as first word", {0x807D}, {0, 4}},
        {"words past test 50 dropped", {0x8079, 0x80E2, 0x80E3, 0x807D}, {0, 4}},
        {"test 50 is the last", {0x8079, 0x80E0, 0x80E1, 0x807D}, {0, 49, 4}},
    };
    for (const Case &c : cases) {
        TPerAutoSeq record;
        // The record is cleared first, so every word past the listed ones is zero.
        record.clear();
        for (std::size_t i = 0; i < c.words.size(); ++i)
            record.setWord(int(i), c.words[i]);
        EXPECT_EQ(c.steps, TPerfuvaAutoseqEditor::stepsOfRecord(record)) << c.name;
    }

    // 24 words of tests and no room for more than eleven.
    TPerAutoSeq full;
    full.setStep(0, 3);
    // i = 1, 3, ..., 23 writes twelve tests. Only eleven fit between head and closing slot, which
    // gives 13 steps.
    for (int i = 1; i < 24; i += 2)
        full.setTest(i, i);
    const testersteps::StepList steps = TPerfuvaAutoseqEditor::stepsOfRecord(full);
    EXPECT_EQ(13u, steps.size());
    EXPECT_EQ(3u, steps.front());
    EXPECT_EQ(4u, steps.back());
}

TEST_F(AutoseqEditorTest, StoredStepWordsAreHeadPairsClosingAndZeros)
{
    TPerAutoSeq record;
    // Every word is prefilled with 0xAAAA to show that storing zeroes all words after the closing
    // one.
    for (int i = 0; i < 24; ++i)
        record.setWord(i, 0xAAAA);
    // The list {1, 7, 0, 4} is stored as: head 1 (0x807A), test 7 (0x807E + 14 = 0x808C, 0x808D),
    // test 0 (0x807E, 0x807F), then closing 0x807D.
    TPerfuvaAutoseqEditor::storeStepList({1, 7, 0, 4}, record);
    const std::vector<std::uint16_t> expected = {0x807A, 0x808C, 0x808D, 0x807E, 0x807F, 0x807D};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i < 6 ? expected[std::size_t(i)] : 0, record.word(i)) << "word " << i;
}

TEST_F(AutoseqEditorTest, AnAllZeroRecordGetsAHeadAndIsWrittenWholeOnOK)
{
    TPerAutoSeq zero;
    zero.clear();
    auto editor = open(zero);
    // An all-zero record reads as head 0 plus the closing slot, and tester port index 0.
    EXPECT_EQ((testersteps::StepList{0, 4}), editor->steps());
    EXPECT_EQ(0, editor->cbTesterPort->currentIndex());

    // Channel index 1 lists only the two-channel tests. Row 1 is then test No. 41, stored as test
    // 40: 0x807E + 80 = 0x80CE. The head becomes 1 (0x807A).
    editor->cbChannels->setCurrentIndex(1);
    editor->cbChannelsChange();
    selectTests(*editor, {1});
    editor->tbAddTestClick();
    editor->btnOKClick();

    const TPerAutoSeq stored = perAutoSeq(caller);
    EXPECT_EQ(0x807A, stored.word(0));
    EXPECT_EQ(0x80CE, stored.word(1)) << "test 41";
    EXPECT_EQ(0x807D, stored.word(3));
    // Port index 0 is stored as port word 17.
    EXPECT_EQ(17, stored.portWord());
}

TEST_F(AutoseqEditorTest, AddTestKeepsTheStepListWithinThirteenRows)
{
    // Eleven tests make 13 steps, the most that Add and drops allow.
    auto editor = open(record("A", "B", numbers(0, 10)));
    ASSERT_EQ(13u, editor->steps().size());
    selectTests(*editor, {12});
    editor->tbAddTestClick();
    EXPECT_EQ(13u, editor->steps().size()) << "eleven tests: Add refused";
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 5)));

    // Ten tests make 12 steps, so there is room for exactly one more.
    editor = open(record("A", "B", numbers(0, 9)));
    selectTests(*editor, {13, 14});
    editor->tbAddTestClick();
    EXPECT_EQ(12u, editor->steps().size()) << "ten tests and two selected: refused";
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 5)));

    selectTests(*editor, {14});
    EXPECT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 5)));
    editor->tbAddTestClick();
    ASSERT_EQ(13u, editor->steps().size());
    // Row 14 of the test table is test No. 14 (index 13). It is inserted as steps[11], just before
    // the closing slot, and its row 12 becomes current and selected.
    EXPECT_EQ(13u, editor->steps()[11]) << "added before the closing slot";
    EXPECT_EQ(4u, editor->steps().back());
    EXPECT_EQ(12, editor->sgAutoSeq->Row());
    EXPECT_TRUE(editor->sgAutoSeq->isRowSelected(12));
}

TEST_F(AutoseqEditorTest, DropsFromTheTestTableLandBetweenHeadAndClosingSlot)
{
    // The steps, head, 5, 6 and closing, fill rows 1 to 4. Test-table rows 2 and 3 are tests 1 and
    // 2.
    auto editor = open(record("A", "B", {5, 6}));
    selectTests(*editor, {2, 3});
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 1))) << "before the head";
    EXPECT_EQ(-1, editor->dropRow());
    // This point lies near the bottom of the viewport, below all four step rows.
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgInstr, QPoint(5, editor->sgAutoSeq->viewport()->height() - 2)))
        << "below the rows: after the closing slot";

    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 4)));
    editor->sgAutoSeqDragDrop(editor->sgInstr, stepPoint(*editor, 4));
    EXPECT_EQ((std::vector<unsigned>{5, 6, 1, 2}), testsOf(editor->steps())) << "onto the last row: before it";
    EXPECT_EQ(-1, editor->dropRow());

    selectTests(*editor, {10});
    // Row 10 of the test table is test 9. Dropped on step row 2, it goes before test 5.
    editor->sgAutoSeqDragDrop(editor->sgInstr, stepPoint(*editor, 2));
    EXPECT_EQ((std::vector<unsigned>{9, 5, 6, 1, 2}), testsOf(editor->steps()));
}

TEST_F(AutoseqEditorTest, MovesKeepTheEndsAndRefuseTheirOwnRows)
{
    auto editor = open(record("A", "B", {0, 1, 2, 3}));
    // Steps: head, 1, 2, 3, 4, closing in rows 1 to 6.
    selectSteps(*editor, {2, 3});
    // Step rows 2 and 3 hold tests 0 and 1. Dropping them onto one of their own rows or onto the
    // head is refused.
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, stepPoint(*editor, 3))) << "onto a moved row";
    EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, stepPoint(*editor, 1))) << "before the head";
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, stepPoint(*editor, 6)));
    // Dropped on the closing row 6, tests 0 and 1 land before it. They stay selected, now at rows
    // 4 and 5.
    editor->sgAutoSeqDragDrop(editor->sgAutoSeq, stepPoint(*editor, 6));
    EXPECT_EQ((std::vector<unsigned>{2, 3, 0, 1}), testsOf(editor->steps()));
    EXPECT_EQ(4, editor->sgAutoSeq->Row());
    EXPECT_TRUE(editor->sgAutoSeq->isRowSelected(4) && editor->sgAutoSeq->isRowSelected(5));
    EXPECT_FALSE(editor->sgAutoSeq->isRowSelected(2));

    selectSteps(*editor, {5});
    // Row 5 now holds test 1. Dropped on row 2 it becomes the first test, and row 2 is current.
    editor->sgAutoSeqDragDrop(editor->sgAutoSeq, stepPoint(*editor, 2));
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3, 0}), testsOf(editor->steps()));
    EXPECT_EQ(2, editor->sgAutoSeq->Row());

    // A selection that includes the head (row 1) or the closing slot (row 6) can be neither
    // dragged nor deleted, so six steps remain.
    for (int end : {1, 6}) {
        selectSteps(*editor, {3, end});
        EXPECT_FALSE(editor->sgAutoSeqDragOver(editor->sgAutoSeq, stepPoint(*editor, 5))) << "row " << end;
        editor->tbDeleteTestClick();
        EXPECT_EQ(6u, editor->steps().size()) << "row " << end;
    }
}

TEST_F(AutoseqEditorTest, DeleteRemovesTheSelectedTestsOnly)
{
    auto editor = open(record("A", "B", {0, 1, 2, 3}));
    // Rows 3 and 4 hold tests 1 and 2. After the delete, the current row is 2, the row above the
    // first one removed.
    selectSteps(*editor, {3, 4});
    editor->tbDeleteTestClick();
    EXPECT_EQ((std::vector<unsigned>{0, 3}), testsOf(editor->steps()));
    EXPECT_EQ(2, editor->sgAutoSeq->Row()) << "the row above the first removed";
    EXPECT_TRUE(editor->sgAutoSeq->isRowSelected(2));

    // The Delete key: not while the current row is the head or the closing slot.
    editor->sgAutoSeq->setRow(1);
    selectSteps(*editor, {3});
    // After the first delete, row 3 holds test 3. The key removes it only once the current row is
    // 3, not while it is the head row 1.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(editor->sgAutoSeq, &del);
    EXPECT_EQ(4u, editor->steps().size());
    editor->sgAutoSeq->setRow(3);
    selectSteps(*editor, {3});
    QApplication::sendEvent(editor->sgAutoSeq, &del);
    EXPECT_EQ((std::vector<unsigned>{0}), testsOf(editor->steps()));
}

TEST_F(AutoseqEditorTest, TestTypeDescendingIsTheAscendingOrderReversed)
{
    auto editor = open(TPerAutoSeq());
    // The first click on the header of column 1 sorts ascending, the second descending.
    editor->sgInstrHeaderClick(1);
    editor->sgInstrHeaderClick(1);
    EXPECT_FALSE(editor->sgInstr->ascending);
    const std::vector<std::string> types = column(*editor->sgInstr, 1);
    const std::vector<std::string> testNumbers = column(*editor->sgInstr, 0);
    ASSERT_EQ(40u, types.size());
    // In descending order the type names run Volume, Rate, PCA, Occlusion, ten of each. The Volume
    // tests run from No. 38 down through 34, and the Rate tests start at 37.
    EXPECT_EQ("Volume", types[0]);
    EXPECT_EQ("Volume", types[9]);
    EXPECT_EQ("Rate", types[10]);
    EXPECT_EQ("PCA", types[20]);
    EXPECT_EQ("Occlusion", types[39]);
    EXPECT_EQ("38", testNumbers[0]) << "equal types in descending test number";
    EXPECT_EQ("34", testNumbers[1]);
    EXPECT_EQ("37", testNumbers[10]);

    // The type filter keeps the sort.
    editor->cbFilterType->setCurrentIndex(3);
    editor->cbFilterTypeChange();
    EXPECT_EQ(10, editor->sgInstr->getDispLstSize());
    EXPECT_EQ("39", editor->sgInstr->Cells(0, 1).toStdString());
}

TEST_F(AutoseqEditorTest, AChannelChangeKeepsTheTestsAndStoresTheNewHead)
{
    auto editor = open(record("A", "B", {0, 2}, 4));
    // The record's port 4 shows as port index 3.
    EXPECT_EQ(3, editor->cbTesterPort->currentIndex());
    editor->cbChannels->setCurrentIndex(1);
    editor->cbChannelsChange();
    // After the channel change only tests 41 to 50 are listed, yet the steps keep the one-channel
    // tests 0 and 2.
    EXPECT_EQ(10, editor->sgInstr->getDispLstSize());
    EXPECT_EQ("41", editor->sgInstr->Cells(0, 1).toStdString());
    EXPECT_EQ((std::vector<unsigned>{0, 2}), testsOf(editor->steps()));
    editor->btnOKClick();
    const TPerAutoSeq stored = perAutoSeq(caller);
    // The head follows the new channel index. Test 0 is at word 1, test 2 at word 3 (0x807E + 4 =
    // 0x8082), and the closing word is at 5.
    EXPECT_EQ(0x807A, stored.word(0));
    EXPECT_EQ(0x807E, stored.word(1));
    EXPECT_EQ(0x8082, stored.word(3));
    EXPECT_EQ(0x807D, stored.word(5));
    // Port index 3 is stored as port word 20.
    EXPECT_EQ(20, stored.portWord());
}

TEST_F(AutoseqEditorTest, OKWritesTheWorkingCopyAndCancelOnlyTheSettings)
{
    // This record has port 2 and one test, test 4.
    const TPerAutoSeq original = record("OLD ONE", "OLD TWO", {4}, 2);
    int width = 0;
    {
        auto editor = open(original);
        // The window is resized so that the ini file has a size to keep.
        editor->resize(editor->width() + 10, 500);
        width = editor->width();
        editor->txtTitle1->setText("NEW TITLE");
        editor->cbTesterPort->setCurrentIndex(5);
        selectTests(*editor, {2});
        editor->tbAddTestClick();
        editor->cbFilterType->setCurrentIndex(2);
        editor->btnCancelClick();
        // Cancel leaves caller byte for byte as it was; the checks below show it still writes the
        // settings.
        EXPECT_EQ(bytesOf({original}), bytesOf(caller));
    }
    kv::TIniFile ini(path("perfuvaeditor.ini"));
    EXPECT_EQ(2, ini.ReadInteger("PerfuvaAutoseqEditor", "FILTER_TESTTYPE", -1));
    EXPECT_EQ(width, ini.ReadInteger("PerfuvaAutoseqEditor", "WIDTH", -1));
    EXPECT_EQ(500, ini.ReadInteger("PerfuvaAutoseqEditor", "HEIGHT", -1));
    EXPECT_EQ(0, ini.ReadInteger("PerfuvaAutoseqEditor", "WINDOWSTATE", -1));
    EXPECT_TRUE(ini.ValueExists("PerfuvaAutoseqEditor", "PANELLEFT_WIDTH"));
    EXPECT_TRUE(ini.SectionExists("sgInstr"));
    EXPECT_TRUE(ini.SectionExists("sgAutoSeq"));

    auto editor = open(original);
    EXPECT_EQ(QSize(width, 500), editor->size()) << "the placement comes back";
    EXPECT_EQ(2, editor->cbFilterType->currentIndex()) << "the filter comes back";
    EXPECT_EQ(10, editor->sgInstr->getDispLstSize());
    editor->txtTitle2->clear();
    for (const char c : std::string("lower")) {
        // Key events carry lower-case text, and the field turns it into upper case.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(editor->txtTitle2, &press);
    }
    EXPECT_EQ("LOWER", editor->txtTitle2->text().toStdString());
    editor->btnOKClick();
    const TPerAutoSeq stored = perAutoSeq(caller);
    // The title typed in the cancelled session is not kept. With one test, the closing word sits
    // at word 3. Port 2 is stored as port word 18.
    EXPECT_EQ("OLD ONE", stored.getTitle1());
    EXPECT_EQ("LOWER", stored.getTitle2());
    EXPECT_EQ(0x807D, stored.word(3));
    EXPECT_EQ(18, stored.portWord());
}

TEST_F(AutoseqEditorTest, SettingsThatAreNoNumbersTakeTheirDefaults)
{
    // Every value here is unusable: not a number, empty, negative, or a filter index out of range.
    writeFile("perfuvaeditor.ini", "[PerfuvaAutoseqEditor]\r\nTOP=x\r\nLEFT=\r\nHEIGHT=tall\r\nWIDTH=-1\r\n"
                                   "FILTER_TESTTYPE=99\r\nPANELLEFT_WIDTH=-5\r\n");
    auto editor = open(TPerAutoSeq());
    EXPECT_EQ(590, editor->height());
    // The height falls back to 590 exactly, while the width may grow past its default of 795.
    EXPECT_GE(editor->width(), 795) << "the default width, grown to show the tasks whole";
    EXPECT_EQ(0, editor->cbFilterType->currentIndex());
    EXPECT_GT(editor->PanelLeft->width(), 0);
}

TEST_F(AutoseqEditorTest, AMissingTableShowsItsBoxAndNothingCanBeAdded)
{
    // The table file is removed so that the editor cannot read it.
    std::remove(path("Data/pfv.dat").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not open proprietary instruction data file for reading.", OpenErrorCaption, kv::MB_ICONSTOP);
    auto editor = open(record("A", "B", {3}));
    boxes.verify();
    EXPECT_EQ(0, editor->sgInstr->getDispLstSize());
    // Without the table, the head row has no task text. Step row 2 still shows "4" for test 3, the
    // test number plus one.
    EXPECT_EQ("", editor->sgAutoSeq->Cells(4, 1).toStdString());
    EXPECT_EQ("4", editor->sgAutoSeq->Cells(1, 2).toStdString());
    // Add does nothing, because no tests are listed.
    editor->tbAddTestClick();
    EXPECT_EQ(3u, editor->steps().size());
    editor->btnOKClick();
    EXPECT_EQ(0x8084, perAutoSeq(caller).word(1)) << "the steps the table could not show are kept";
}

TEST_F(AutoseqEditorTest, TheDropBarIsOneTwoPixelBarAcrossTheRow)
{
    auto editor = open(record("A", "B", {0, 1, 2}));
    selectTests(*editor, {5});
    const auto bars = editor->sgAutoSeq->viewport()->findChildren<TesterDropBar *>();
    // The viewport has exactly one drop bar child, and it is reused for every row.
    ASSERT_EQ(1u, bars.size());
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 3)));
    const QRect first = editor->sgAutoSeq->CellRect(0, 3);
    const QRect last = editor->sgAutoSeq->CellRect(4, 3);
    // The bar is 2 px tall at the top of the hovered row, and it spans columns 0 to 4.
    EXPECT_EQ(QRect(first.left(), first.top(), last.right() - first.left() + 1, 2), bars[0]->barRect());
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 4)));
    EXPECT_EQ(4, editor->dropRow());
    EXPECT_EQ(editor->sgAutoSeq->CellRect(0, 4).top(), bars[0]->barRect().top()) << "moved, not added";

    // While the hovered row is the current row, the bar's rect is empty.
    editor->sgAutoSeq->setRow(2);
    ASSERT_TRUE(editor->sgAutoSeqDragOver(editor->sgInstr, stepPoint(*editor, 2)));
    EXPECT_EQ(QRect(), bars[0]->barRect()) << "never on the current row";
    // Ending the drag clears the drop row to -1.
    editor->sgInstrEndDrag();
    EXPECT_EQ(-1, editor->dropRow());
}

TEST_F(AutoseqEditorTest, ADragStartsPastThreePixelsSidewaysOrFourUpOrDown)
{
    auto editor = open(record("A", "B", {0}));
    const QPoint press = editor->sgInstr->CellRect(1, 2).center();
    // The press is placed in row 2, as if the mouse had gone down there.
    editor->sgInstr->mouseDownPos = press;
    // A drag needs more than 3 px of movement: 3 px to the side or downward is not enough, while 4
    // px either way is.
    EXPECT_FALSE(editor->dragWanted(editor->sgInstr, press + QPoint(3, 0)));
    EXPECT_TRUE(editor->dragWanted(editor->sgInstr, press + QPoint(4, 0)));
    EXPECT_TRUE(editor->dragWanted(editor->sgInstr, press + QPoint(-4, 0)));
    EXPECT_FALSE(editor->dragWanted(editor->sgInstr, press + QPoint(0, 3)));
    EXPECT_TRUE(editor->dragWanted(editor->sgInstr, press + QPoint(0, -4)));
    editor->sgInstr->keepSelOnMouseUp = true;
    EXPECT_FALSE(editor->dragWanted(editor->sgInstr, press + QPoint(0, 10))) << "a drag already runs";
    editor->sgInstr->keepSelOnMouseUp = false;
    editor->sgInstr->mouseDownPos = QPoint(-1, -1);
    EXPECT_FALSE(editor->dragWanted(editor->sgInstr, press)) << "the press was on no row";
}

TEST_F(AutoseqEditorTest, EditTestOpensTheTableEditorOnTheTestOfTheCurrentRow)
{
    auto editor = open(record("A", "B", {2}));
    editor->cbFilterType->setCurrentIndex(2); // Volume: tests 2, 6, 10, ...
    editor->cbFilterTypeChange();
    // Row 2 of the Volume list is test No. 6, which is tests()[5].
    editor->sgInstr->setRow(2);
    selectTests(*editor, {2});
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TPerfuvaTableEditor", [](QDialog &dialog) {
            auto &table = static_cast<TPerfuvaTableEditor &>(dialog);
            EXPECT_TRUE(table.editing());
            EXPECT_EQ("Test No. 6", table.lblTestNumber->text().toStdString()) << "through the display list";
            table.cbTestType->setCurrentIndex(TPerInstr::PCA);
            table.cbTestTypeChange();
            table.btnApplyClick();
            table.btnOKClick();
        });
        editor->tbEditTestClick();
    }
    // The list still has ten rows, although test 6 is no longer a Volume test.
    EXPECT_EQ(10, editor->sgInstr->getDispLstSize()) << "the grids are refilled, not filtered again";
    EXPECT_EQ("PCA", editor->sgInstr->Cells(1, 2).toStdString());
    EXPECT_EQ("PCA", editor->tests()[5].getTypeName());

    // Double-click: the current row alone, and the table editor on its test.
    editor->sgInstr->setRow(1);
    // With two rows selected, a double-click still edits only the current row, which is test No.
    // 2.
    selectTests(*editor, {1, 3});
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TPerfuvaTableEditor", [](QDialog &dialog) {
            auto &table = static_cast<TPerfuvaTableEditor &>(dialog);
            EXPECT_EQ("Test No. 2", table.lblTestNumber->text().toStdString());
            table.btnCancelClick();
            table.btnOKClick();
        });
        editor->sgInstrDblClick();
    }
    // The double-click cuts the selection down to the current row.
    EXPECT_EQ(1, editor->sgInstr->getSelCount());

    // More than one selected: Edit Test opens the table in browse mode.
    selectTests(*editor, {1, 3});
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TPerfuvaTableEditor", [](QDialog &dialog) {
            EXPECT_FALSE(static_cast<TPerfuvaTableEditor &>(dialog).editing());
            static_cast<TPerfuvaTableEditor &>(dialog).btnOKClick();
        });
        editor->tbEditTestClick();
    }
}

TEST_F(AutoseqEditorTest, ThePrintRepeatsItsTopBlockOnEveryPage)
{
    // (1600 - 400) / 93 = 12 lines a page; rows from line 8: four a page.
    auto installed = kvtest::RecordingPrinter::install(4800, 1600);
    auto &printer = installed->printer();
    auto editor = open(record("FIRST", "SECOND", {0, 1, 2, 3, 4}, 5));
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        editor->tbPrintClick();
    }
    ASSERT_EQ(2u, printer.pages().size());
    for (const auto &page : printer.pages()) {
        // Each page needs at least the five top lines, the column header and one step row.
        ASSERT_GE(page.texts.size(), 7u);
        const std::vector<std::pair<int, std::string>> top = {{0, "KV480 Perfuva Autosequence #3"}, {2, "Title 1: FIRST"},
                                                              {3, "Title 2: SECOND"}, {4, "Tester Port: 5"},
                                                              {5, "Channels: 1"}};
        for (std::size_t i = 0; i < top.size(); ++i) {
            EXPECT_EQ(top[i].second, page.texts[i].text);
            EXPECT_EQ(200 + top[i].first * 93, page.texts[i].y);
            EXPECT_EQ(unsigned(kv::fsBold), page.texts[i].font.Style);
        }
        EXPECT_EQ(0u, page.texts[5].text.find("Step  Test No.  Test Type  Channels  Task"));
        EXPECT_EQ(200 + 7 * 93, page.texts[5].y);
        EXPECT_EQ(unsigned(kv::fsBold | kv::fsUnderline), page.texts[5].font.Style);
        EXPECT_EQ(200 + 8 * 93, page.texts[6].y);
    }
    // Step 4 + 2, Test No. 8 + 2, Test Type 9 + 2, Channels 8 + 2.
    EXPECT_EQ("1" + std::string(36, ' ') + "HEAD 0", printer.pages()[0].texts[6].text.substr(0, 43));
    // Seven steps (head, five tests, closing slot) give four rows on page 1 and three on page 2.
    EXPECT_EQ(4u, printer.pages()[0].texts.size() - 6);
    EXPECT_EQ(3u, printer.pages()[1].texts.size() - 6);
}

TEST_F(AutoseqEditorTest, TheFormIsUsableWithNoTestsAndWithEleven)
{
    for (int tests : {0, 11}) {
        std::vector<int> list;
        for (int n = 0; n < tests; ++n)
            list.push_back(n);
        std::remove(path("perfuvaeditor.ini").c_str()); // the default size, not the last session's
        auto editor = open(record("INFUSION CHECK", "BAY 2", list));
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor)) << tests << " tests";
    }
}

TEST_F(AutoseqEditorTest, SlotsTheAnalyzerNeverWroteShowNoTask)
{
    // The shipped table: every slot 00 00 and 42 x 0xFF.
    std::string table;
    // This writes 120 slots of 44 bytes each.
    for (int k = 0; k < 120; ++k)
        table += std::string(2, '\0') + std::string(42, '\xFF');
    writeFile("Data/pfv.dat", table);
    auto editor = open(TPerAutoSeq());
    EXPECT_EQ("", editor->sgAutoSeq->Cells(4, 1).toStdString());
    EXPECT_EQ("", editor->sgInstr->Cells(3, 1).toStdString());
    // An unwritten slot shows no task text, and its type shows as "Type Undefined".
    EXPECT_EQ("Type Undefined", editor->sgInstr->Cells(1, 1).toStdString());
}
