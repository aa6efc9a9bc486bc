// The sequence editor: step operations, port and baud rate, titles, sorting, op-code names, the
// category file and what the grids show for steps outside the table.

#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/Categories.h"
#include "INSTR/InstructionNames.h"
#include "INSTR/StepWords.h"
#include "INSTR/asEdFilterPopup.h"
#include "Platform/Shell.h"
#include "Plugins/Stepplan/TsequenceEditor.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"
#include "tests/support/UnwritableFiles.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstring>

using namespace stepplantest;

namespace {

constexpr std::uint16_t F = StepFiller;

class SequenceEditorTest : public StepplanTest {
protected:
    void SetUp() override
    {
        StepplanTest::SetUp();
        installDefinitions();
        writeFile("Data/catdes.dat", "A, Safety\r\nB, Meter\r\n");
        table = tableWith({{0, 'A', 'P', "Visual check"},
                           {1, 'B', 'M', "Volts\t230"},
                           {2, ' ', 'K', "Press OK"},
                           {9, 'A', 'D', "Wait"}});
    }

    std::unique_ptr<TsequenceEditor> open(bool allowSequenceCalls = false)
    {
        return std::make_unique<TsequenceEditor>(nullptr, &hostInfo, &table, &sequence, [this] { ++saves; },
                                                 allowSequenceCalls);
    }

    void setSteps(std::initializer_list<std::uint16_t> steps)
    {
        std::fill(std::begin(sequence.steps), std::end(sequence.steps), F);
        std::copy(steps.begin(), steps.end(), sequence.steps);
    }

    std::vector<std::uint16_t> steps() const { return {std::begin(sequence.steps), std::end(sequence.steps)}; }

    static std::vector<std::uint16_t> list(std::initializer_list<std::uint16_t> head)
    {
        std::vector<std::uint16_t> all(head);
        all.resize(Tautosequence::StepCount, F);
        return all;
    }

    static void selectStep(TsequenceEditor &editor, int row) { editor.asList->selectRow(row - 1); }

    static std::vector<std::string> rowTexts(const QTableWidget &grid, int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QTableWidgetItem *item = grid.item(row - 1, column);
            texts.push_back(item ? item->text().toStdString() : std::string());
        }
        return texts;
    }

    std::vector<TInstr> table;
    Tautosequence sequence;
    int saves = 0;
};

} // namespace

TEST_F(SequenceEditorTest, OpensWithTheTitlesTheAvailableInstructionsAndTheSteps)
{
    std::memcpy(sequence.title1, "FIRST TITLE       ", 18);
    std::memcpy(sequence.title2, "  SECOND          ", 18);
    setSteps({2, 1, 0});
    auto editor = open();

    EXPECT_EQ("Autosequence Editor", editor->windowTitle().toStdString());
    EXPECT_EQ("FIRST TITLE", editor->title1txt->text().toStdString());
    EXPECT_EQ("  SECOND", editor->title2txt->text().toStdString());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 9}), editor->shownIndexes());
    EXPECT_EQ((std::vector<std::string>{"No.", "Category", "Op Code", "Command"}),
              (std::vector<std::string>{editor->instList->horizontalHeaderItem(0)->text().toStdString(),
                                        editor->instList->horizontalHeaderItem(1)->text().toStdString(),
                                        editor->instList->horizontalHeaderItem(2)->text().toStdString(),
                                        editor->instList->horizontalHeaderItem(3)->text().toStdString()}));
    EXPECT_EQ((std::vector<std::string>{"10", "Safety", "D - Delay", "Wait"}), rowTexts(*editor->instList, 4));
    EXPECT_EQ("#", editor->asList->horizontalHeaderItem(0)->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"1", "Meter", "M - Measure", "Volts\u00bb230"}), rowTexts(*editor->asList, 1));
    EXPECT_EQ((std::vector<std::string>{"2", "Safety", "P - Pass/Fail", "Visual check"}),
              rowTexts(*editor->asList, 2));
    EXPECT_EQ(1, editor->selectedInstRow());
    EXPECT_EQ(1, editor->selectedStepRow());
    EXPECT_EQ(1, editor->sortCode);
    EXPECT_EQ(QSize(778, 466), editor->size());
    // The first three columns start at their given widths and grow to fit their texts.
    const std::vector<int> startWidths[] = {{35, 61, 73}, {19, 50, 66}};
    const QTableWidget *grids[] = {editor->instList, editor->asList};
    for (int g = 0; g < 2; ++g) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_LE(startWidths[g][column], grids[g]->columnWidth(column)) << g << column;
            for (int row = 0; row < grids[g]->rowCount(); ++row)
                if (const QTableWidgetItem *item = grids[g]->item(row, column))
                    EXPECT_LT(grids[g]->fontMetrics().horizontalAdvance(item->text()), grids[g]->columnWidth(column))
                        << item->text().toStdString();
        }
    }
    EXPECT_EQ("Move Instructon To The Top Of The List", editor->btnTop->toolTip().toStdString());
}

TEST_F(SequenceEditorTest, AddFillsTheSequenceUpTo24StepsThenReportsItFull)
{
    std::vector<std::uint16_t> full;
    for (std::uint16_t i = 1; i <= 23; ++i)
        full.push_back(3);
    std::copy(full.begin(), full.end(), sequence.steps);
    sequence.steps[23] = 0;
    auto editor = open();
    editor->instList->selectRow(1); // the second shown instruction: entry 2

    editor->btnAdd->click();
    EXPECT_EQ(2, sequence.steps[23]);
    EXPECT_EQ(24u, usedSteps(sequence.steps).size());

    kvtest::MessageBoxScript boxes;
    boxes.expect("The selected instruction cannot be added because\nthe autosequence is full.", "Autosequence Full",
                 kv::MB_ICONWARNING);
    const std::vector<std::uint16_t> before = steps();
    editor->btnAdd->click();
    EXPECT_EQ(before, steps());
    EXPECT_EQ(25, editor->asList->rowCount() + 1);
}

// A list that ends with the filler and no 0 (as the analyzer may send it) takes the new step right
// after its shown steps, where the grid shows it.
TEST_F(SequenceEditorTest, AddAppendsToAListEndedByTheFiller)
{
    setSteps({3, 1});
    auto editor = open();
    editor->instList->selectRow(1); // entry 2

    editor->btnAdd->click();

    EXPECT_EQ(list({3, 1, 2, 0}), steps());
    EXPECT_EQ(3, editor->asList->rowCount());
    EXPECT_EQ((std::vector<std::string>{"3", "Meter", "M - Measure", "Volts\u00bb230"}), rowTexts(*editor->asList, 3));
}

TEST_F(SequenceEditorTest, StepOperations)
{
    struct Case {
        const char *name;
        std::vector<std::uint16_t> before;
        int selectedRow;
        void (TsequenceEditor::*operation)();
        std::vector<std::uint16_t> after;
        int rowAfter;
    };
    std::vector<std::uint16_t> full24(24);
    for (int i = 0; i < 24; ++i)
        full24[i] = static_cast<std::uint16_t>(i < 12 ? 1 : 2);
    std::vector<std::uint16_t> fullRemoved(full24.begin() + 1, full24.end());
    fullRemoved.push_back(0);
    const std::vector<Case> cases = {
        {"add to empty", list({0}), 0, &TsequenceEditor::btnAddClick, list({1, 0}), 1},
        {"remove middle", list({1, 2, 3, 0}), 2, &TsequenceEditor::btnRemoveClick, list({1, 3, 0}), 1},
        {"remove first", list({1, 2, 3, 0}), 1, &TsequenceEditor::btnRemoveClick, list({2, 3, 0}), 1},
        {"remove from full", full24, 1, &TsequenceEditor::btnRemoveClick, fullRemoved, 1},
        {"remove from empty", list({0}), 1, &TsequenceEditor::btnRemoveClick, list({0}), 0},
        {"clear", list({1, 2, 3, 0}), 2, &TsequenceEditor::btnClearClick, list({0}), 0},
        {"top", list({1, 2, 3, 0}), 3, &TsequenceEditor::btnTopClick, list({3, 1, 2, 0}), 1},
        {"top on row 1", list({1, 2, 3, 0}), 1, &TsequenceEditor::btnTopClick, list({1, 2, 3, 0}), 1},
        {"up", list({1, 2, 3, 0}), 3, &TsequenceEditor::btnUpClick, list({1, 3, 2, 0}), 2},
        {"up on row 1", list({1, 2, 3, 0}), 1, &TsequenceEditor::btnUpClick, list({1, 2, 3, 0}), 1},
        {"down", list({1, 2, 3, 0}), 1, &TsequenceEditor::btnDownClick, list({2, 1, 3, 0}), 2},
        {"down on the last row", list({1, 2, 3, 0}), 3, &TsequenceEditor::btnDownClick, list({1, 2, 3, 0}), 3},
        {"bottom", list({1, 2, 3, 0}), 1, &TsequenceEditor::btnBottomClick, list({2, 3, 1, 0}), 3},
        {"bottom on the last", list({1, 2, 3, 0}), 3, &TsequenceEditor::btnBottomClick, list({1, 2, 3, 0}), 3},
        {"bottom of full", full24, 1, &TsequenceEditor::btnBottomClick,
         [&] { auto v = full24; std::rotate(v.begin(), v.begin() + 1, v.end()); return v; }(), 24},
        {"up with one step", list({2, 0}), 1, &TsequenceEditor::btnUpClick, list({2, 0}), 1},
        {"bottom with one step", list({2, 0}), 1, &TsequenceEditor::btnBottomClick, list({2, 0}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.before.begin(), c.before.end(), sequence.steps);
        auto editor = open();
        if (c.selectedRow > 0)
            selectStep(*editor, c.selectedRow);
        ((*editor).*c.operation)();
        EXPECT_EQ(c.after, steps());
        EXPECT_EQ(c.rowAfter, editor->selectedStepRow());
    }
}

TEST_F(SequenceEditorTest, AClearedSequenceShowsOneBlankRowAndNoSelection)
{
    setSteps({1, 2, 0});
    auto editor = open();
    editor->btnClear->click();
    EXPECT_EQ(1, editor->asList->rowCount());
    EXPECT_EQ((std::vector<std::string>{"", "", "", ""}), rowTexts(*editor->asList, 1));
    EXPECT_TRUE(editor->asList->selectedItems().isEmpty());
}

TEST_F(SequenceEditorTest, PortAndBaudRatePackIntoOneWord)
{
    sequence.portBaud = 40;
    auto editor = open();
    EXPECT_EQ(0, editor->testerPortlst->currentIndex()) << "a word above 31 opens as Port Unused";
    EXPECT_EQ(-1, editor->baudRatelst->currentIndex());
    EXPECT_EQ(0, sequence.portBaud) << "and is cleared in the record at once";
    EXPECT_EQ(7, editor->testerPortlst->count());
    EXPECT_EQ("19200 baud", editor->baudRatelst->itemText(3).toStdString());

    editor->testerPortlst->setCurrentIndex(3);
    editor->testerPortlstChange();
    EXPECT_EQ(0, editor->baudRatelst->currentIndex()) << "a port without a rate takes 2400 baud";
    EXPECT_EQ(3, sequence.portBaud);

    editor->testerPortlst->setCurrentIndex(6);
    editor->testerPortlstChange();
    editor->baudRatelst->setCurrentIndex(3);
    editor->baudRatelstChange();
    EXPECT_EQ(30, sequence.portBaud);

    editor->testerPortlst->setCurrentIndex(0);
    editor->testerPortlstChange();
    EXPECT_EQ(-1, editor->baudRatelst->currentIndex());
    EXPECT_EQ(0, sequence.portBaud);

    sequence.portBaud = 7 + 8 * 2; // port 7 has no entry
    auto other = open();
    EXPECT_EQ(-1, other->testerPortlst->currentIndex());
    EXPECT_EQ(2, other->baudRatelst->currentIndex());
}

TEST_F(SequenceEditorTest, OkStoresTheTitlesInCapitalsBlankFilledAndCallsTheSaveOnce)
{
    std::memcpy(sequence.title1, "KEPT TITLE ONE    ", 18);
    auto editor = open();
    editor->title1txt->setText("(unused)          ");
    editor->title2txt->setText("");
    editor->btnOk->click();
    EXPECT_EQ("KEPT TITLE ONE    ", sequence.title1Text());
    EXPECT_EQ(std::string(18, ' '), sequence.title2Text());
    EXPECT_EQ(1, saves);
    EXPECT_EQ(kv::mrOk, editor->result());

    auto again = open();
    again->title1txt->setText("mains test");
    again->btnOk->click();
    EXPECT_EQ("MAINS TEST        ", sequence.title1Text());
    EXPECT_EQ(0, sequence.title1[18]);
}

TEST_F(SequenceEditorTest, HeaderClicksCycleTheSortCode)
{
    auto editor = open();
    QHeaderView *header = editor->instList->horizontalHeader();
    const std::vector<std::pair<int, int>> clicks = {{0, 2}, {0, 1}, {1, 3}, {1, 4}, {2, 5}, {3, 5}, {2, 6}};
    for (const auto &[column, code] : clicks) {
        emit header->sectionPressed(column);
        EXPECT_EQ(code, editor->sortCode) << "column " << column;
    }
    EXPECT_EQ(1, editor->selectedInstRow());
    emit header->sectionPressed(0);
    emit header->sectionPressed(0);
    EXPECT_EQ((std::vector<int>{9, 2, 1, 0}), editor->shownIndexes()) << "code 2: entries descending";
}

TEST_F(SequenceEditorTest, WithoutDefinitionFilesTheWarningComesOnceAndTheDialogOpens)
{
    for (const char *file : {"A", "C", "D", "E", "I", "K", "L", "M", "P", "R", "T"})
        std::remove(path(std::string("Data/") + file + ".in").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect("Warning!\nInstruction List Files Cannot Be Found Or Are Corrupt!\nPlease restart program.\nIf this "
                 "problem persists, contact your software vendor.",
                 "ERROR!", kv::MB_ICONSTOP);
    auto editor = open();
    EXPECT_TRUE(editor->opCodeNames().empty());
    EXPECT_EQ("P", rowTexts(*editor->instList, 1)[2]) << "an op code without a name shows as itself";
}

TEST_F(SequenceEditorTest, AnUnreadableDefinitionFileStopsTheOpening)
{
    writeFile("Data/B.in", "B\nN 3\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unexpected error occured while processing " + path("Data/B.in")
                     + ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                 "ERROR", kv::MB_ICONSTOP);
    EXPECT_THROW(open(), TsequenceEditorError);
}

TEST_F(SequenceEditorTest, ReadInstructionNameNeedsTwoEndedLines)
{
    const std::vector<std::tuple<std::string, int, char, bool>> cases = {
        {"X - Name\nY 3\n", 0, 'X', true},
        {"X - Name\r\nN 3\r\n", 0, 'X', false},
        {"X - Name\nY 3", -1, 0, false},
        {"X - Name\n", -1, 0, false},
        {"X\nY\n", -1, 0, false},
        {std::string(1100, 'X') + "\nY\n", -1, 0, false},
    };
    for (const auto &[content, result, opCode, flag] : cases) {
        writeFile("def.txt", content);
        TinstStruct entry;
        EXPECT_EQ(result, TsequenceEditor::readInstructionName(path("def.txt"), entry)) << content.substr(0, 20);
        if (result == 0) {
            EXPECT_EQ(opCode, entry.opCode);
            EXPECT_EQ(flag, entry.flag);
            EXPECT_EQ("X - Name", entry.name);
        }
    }
    TinstStruct entry;
    EXPECT_EQ(-1, TsequenceEditor::readInstructionName(path("missing.in"), entry));
}

TEST_F(SequenceEditorTest, StepsOutsideTheTableAreShownWithoutReadingOutsideIt)
{
    // An analyzer instruction, a value past the table, and a list with no end mark at all.
    for (int i = 0; i < 24; ++i)
        sequence.steps[i] = 3;
    sequence.steps[0] = 32769;
    sequence.steps[1] = 35840;
    sequence.steps[2] = 5000;
    auto editor = open();
    EXPECT_EQ((std::vector<std::string>{"1", "", "KV480", "Analyzer instruction 1"}), rowTexts(*editor->asList, 1));
    EXPECT_EQ((std::vector<std::string>{"2", "", "KV480", "Analyzer instruction 3072"}), rowTexts(*editor->asList, 2));
    EXPECT_EQ((std::vector<std::string>{"3", "", "KV480", "Analyzer step 5000"}), rowTexts(*editor->asList, 3));
    EXPECT_EQ((std::vector<std::string>{"24", "", "K - OK Prompt", "Press OK"}), rowTexts(*editor->asList, 24));

    setSteps({1, F, 2, 0}); // filler before any end mark ends the list
    auto other = open();
    EXPECT_EQ(1, other->asList->rowCount());
}

TEST_F(SequenceEditorTest, TheCategoryFileIsWrittenBackOnlyWhenItWasRead)
{
    {
        auto editor = open();
    }
    EXPECT_EQ("A, Safety\r\nB, Meter\r\n", readFile("Data/catdes.dat").substr(0, 21));

    std::remove(path("Data/catdes.dat").c_str());
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("There has been an error initializing the category descriptors\rThis will not affect the "
                     "operation of the program, however all\rinstructions will be displayed without a category name.",
                     "ERROR", kv::MB_ICONSTOP);
        auto editor = open();
        EXPECT_EQ((std::vector<std::string>{"1", "", "P - Pass/Fail", "Visual check"}).at(2),
                  rowTexts(*editor->instList, 1)[2]);
    }
    EXPECT_FALSE(exists("Data/catdes.dat")) << "a failed read must never replace the descriptions";
}

// Closing the editor writes the descriptions back only where that keeps them: a file it read is
// written, and one it may not write is reported, never passed over in silence; a file it could not
// take whole (more lines than there are categories) is left as it is, without a copy, since nothing
// changed.
TEST_F(SequenceEditorTest, ClosingWritesTheCategoryFileBackOnlyWhereThatKeepsIt)
{
    const std::string read = "A, Safety\r\nB, Meter\r\n";
    {
        auto editor = open();
        kvtest::UnwritableFiles unwritable({path("Data/catdes.dat")});
        ASSERT_TRUE(unwritable.hold());
        kvtest::MessageBoxScript boxes;
        boxes.expect("The category descriptions could not be saved.\nThe category description file was left as it was.",
                     "File Error", kv::MB_ICONSTOP);
        editor.reset();
    }
    EXPECT_EQ(read, readFile("Data/catdes.dat"));

    std::string tooMany;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        tooMany += std::string(1, letter) + ", Category " + letter + "\r\n";
    tooMany += "A, One line more\r\n";
    writeFile("Data/catdes.dat", tooMany);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("There has been an error initializing the category descriptors\rThis will not affect the "
                     "operation of the program, however all\rinstructions will be displayed without a category name.",
                     "ERROR", kv::MB_ICONSTOP);
        auto editor = open();
        editor.reset();
    }
    EXPECT_EQ(tooMany, readFile("Data/catdes.dat"));
    EXPECT_FALSE(exists("Data/catdes.dat.bad"));
}

TEST_F(SequenceEditorTest, PrintingAnUnusedSequenceIsRefused)
{
    sequence.setUnused();
    auto editor = open();
    kvtest::MessageBoxScript boxes;
    boxes.expect("Autosequence is unused.\nPrint operation not initiated.", "Empty Autosequence",
                 kv::MB_ICONINFORMATION);
    editor->btnPrint->click();
}

TEST_F(SequenceEditorTest, TheFilterDialogNarrowsTheInstructionListOnOk)
{
    auto editor = open();
    kvtest::ModalScript dialogs;
    dialogs.expect("TinstructionFilterForm", [](QDialog &d) {
        auto &form = static_cast<TinstructionFilterForm &>(d);
        form.lstBasicCat->setCurrentIndex(2); // B, "Meter"
        form.lstBasicCatChange();
        form.btnOk->click();
    });
    dialogs.expect("TinstructionFilterForm", [](QDialog &d) {
        auto &form = static_cast<TinstructionFilterForm &>(d);
        form.lstBasicCat->setCurrentIndex(1);
        form.lstBasicCatChange();
        form.btnCancel->click();
    });
    editor->btnFilter->click();
    EXPECT_EQ((std::vector<int>{1}), editor->shownIndexes());
    EXPECT_EQ((std::vector<std::string>{"2", "Meter", "M - Measure", "Volts\u00bb230"}), rowTexts(*editor->instList, 1));

    editor->btnFilter->click();
    EXPECT_EQ((std::vector<int>{1}), editor->shownIndexes()) << "a cancelled filter changes no grid";
}

TEST_F(SequenceEditorTest, TheInstructionEditorOpensAfterTheSequencesAreSavedAndTheGridsFollowItsChanges)
{
    setSteps({1, 0});
    sequence.portBaud = 0;
    auto editor = open();
    editor->testerPortlst->setCurrentIndex(2);
    kvtest::ModalScript dialogs;
    dialogs.expect("TinstructionEditorForm", [this](QDialog &d) {
        EXPECT_EQ(1, saves) << "the sequences are saved before the instruction table editor opens";
        EXPECT_EQ(2, sequence.portBaud);
        table[0].set('B', 'P', "Changed in the editor");
        writeFile("Data/catdes.dat", "A, Safety\r\nB, Meter rack\r\n");
        d.done(kv::mrOk);
    });
    editor->btnEditInst->click();
    EXPECT_EQ((std::vector<std::string>{"1", "Meter rack", "P - Pass/Fail", "Changed in the editor"}),
              rowTexts(*editor->asList, 1));
    EXPECT_EQ("P - Pass/Fail", getInstrName(table[0])) << "the editor's own names are registered again";
}

TEST_F(SequenceEditorTest, PrintGoesToTheCurrentPrinter)
{
    std::memcpy(sequence.title1, "PRINTED           ", 18);
    setSteps({2, 0});
    auto editor = open();
    // The recording printer prints to no device, so there is no printer set-up to show.
    auto installed = kvtest::RecordingPrinter::install();
    editor->btnPrint->click();
    const std::vector<std::string> texts = installed->printer().allTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "AutoSequence PRINTED - "));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Volts\x95" "230"));
    EXPECT_EQ(1, installed->printer().jobsEnded());

    installed->printer().failBeginDoc = true;
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while printing.\nPrint operation aborted.", "Printing Error", kv::MB_ICONSTOP);
    editor->btnPrint->click();
}

TEST_F(SequenceEditorTest, HelpOpensTheEditorsTopic)
{
    std::vector<kv::ShellCall> calls;
    kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    auto editor = open();
    editor->btnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(path("STEPPLAN.CHM"), calls[0].target);
    EXPECT_EQ("sequenceEditor.html", calls[0].topic);
}

namespace {

// Every op code and two long category names: each header, op-code name and category name is shown
// whole in both grids.
TEST_F(SequenceEditorTest, GridsShowEveryHeaderOpCodeAndCategoryNameWhole)
{
    writeFile("Data/catdes.dat", "A, Electrical Safety\r\nB, Visual Inspection\r\n");
    table = tableWith({{0, 'A', 'P', "Check cord"}, {1, 'B', 'I', "Tag"},   {2, 'A', 'E', "Temp"},
                       {3, 'B', 'K', "Press OK"},   {4, 'A', 'T', "Run"},   {5, 'B', 'D', "Wait"},
                       {6, 'A', 'C', "Out"},        {7, 'B', 'R', "GFCI"},  {8, 'A', 'M', "Volts"},
                       {9, 'B', 'L', "0\t1"}});
    setSteps({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0});
    auto editor = open();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor));
}

} // namespace
