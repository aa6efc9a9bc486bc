// The test procedure editor: its form, port and baud words, the weighted capacity, the step
// operations at their limits, the title on OK, steps outside the table, the category file and an
// unreadable definition file.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/StepWords.h"
#include "Platform/Shell.h"
#include "Plugins/Procplan/TsequenceEditor.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cstring>

using namespace procplantest;

namespace {

// F fills every step slot before steps are laid out, so slots after the end mark hold StepFiller
// rather than 0.
constexpr std::uint16_t F = StepFiller;

// Table entries (0-based) the cases use: an ordinary step, a call of another autosequence, and the
// calls of safety and ECG sequences, which weigh like ordinary steps.
constexpr int Ordinary = 0;
constexpr int Call = 1;
constexpr int SafetyCall = 2;
constexpr int EcgCall = 3;

class SequenceEditorTest : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        // The editor reads the definition and category files when it opens, so both are in place
        // before any test builds one. The table holds entries 0 to 3 and 9 only.
        installDefinitions();
        writeFile("Data/catdes.dat", "A, Safety\r\nB, Meter\r\n");
        table = tableWith({{Ordinary, 'B', 'M', "Volts\t230"},
                           {Call, 'A', 'A', "MAINS SEQUENCE"},
                           {SafetyCall, 'A', 'A', "SAF IEC 62353"},
                           {EcgCall, 'A', 'A', "ECG LEADS"},
                           {9, ' ', 'K', "Press OK"}});
    }

    std::unique_ptr<TsequenceEditor> open()
    {
        // Each call builds a fresh editor over the fixture's table and procedure, so edits land
        // directly in proc. The callback counts how often the editor asks for a save.
        return std::make_unique<TsequenceEditor>(nullptr, &hostInfo, &table, &proc, [this] { ++saves; }, true);
    }

    // Steps given as table entries (0-based), ended by 0.
    void setEntries(const std::vector<int> &entries)
    {
        // Steps are stored 1-based, entry e as word e + 1, so 0 stays free as the end mark. When
        // entries fill all StepCount slots, no end mark is written.
        std::fill(std::begin(proc.steps), std::end(proc.steps), F);
        for (std::size_t i = 0; i < entries.size(); ++i)
            proc.steps[i] = static_cast<std::uint16_t>(entries[i] + 1);
        if (entries.size() < TTestProc::StepCount)
            proc.steps[entries.size()] = 0;
    }

    static void selectEntry(TsequenceEditor &editor, int entry)
    {
        // The instruction list need not show every table entry, so the row is found through the
        // indexes it shows. A missing entry fails the ASSERT and returns from this helper only.
        const auto &shown = editor.shownIndexes();
        const auto at = std::find(shown.begin(), shown.end(), entry);
        ASSERT_NE(shown.end(), at);
        editor.instList->selectRow(static_cast<int>(at - shown.begin()));
    }

    std::vector<std::uint16_t> used() const
    {
        // usedSteps gives the steps up to the end mark. Copying them into a vector lets gtest
        // compare and print them.
        const auto steps = proc.usedSteps();
        return {steps.begin(), steps.end()};
    }

    std::vector<TInstr> table;
    TTestProc proc = procedure("MAINS TEST", {});
    int saves = 0;
};

} // namespace

TEST_F(SequenceEditorTest, OpensWithTheProceduresTitleAndTheFormsOwnTexts)
{
    // Leading blanks of the stored title stay in the edit box. Steps 1 and 10 are entries 0 and 9,
    // giving two rows in asList.
    proc = procedure("  MAINS TEST", {1, 10});
    auto editor = open();
    EXPECT_EQ("Test Procedure Editor", editor->windowTitle().toStdString());
    EXPECT_EQ(QSize(778, 466), editor->size());
    EXPECT_EQ("  MAINS TEST", editor->title1txt->text().toStdString());
    EXPECT_EQ(41, editor->title1txt->maxLength());
    // The first three columns start at their given widths and grow to fit their texts.
    const std::vector<int> startWidths[] = {{37, 60, 73}, {17, 52, 66}};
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
    EXPECT_EQ((std::vector<std::string>{"Port Unused", "1", "2", "3", "4", "5", "6"}), [&] {
        std::vector<std::string> items;
        for (int i = 0; i < editor->testerPortlst->count(); ++i)
            items.push_back(editor->testerPortlst->itemText(i).toStdString());
        return items;
    }());
    EXPECT_EQ("19200 baud", editor->baudRatelst->itemText(3).toStdString());
    const std::vector<std::string> hints = {editor->btnTop->toolTip().toStdString(),
                                            editor->btnUp->toolTip().toStdString(),
                                            editor->btnDown->toolTip().toStdString(),
                                            editor->btnBottom->toolTip().toStdString()};
    EXPECT_EQ((std::vector<std::string>{"Move Instruction To The Top Of The List", "Move Instruction Up One Place",
                                        "Move Instruction Down One Place", "Move Instruction To The Bottom Of The List"}),
              hints);
    bool contentsLabel = false;
    for (const QLabel *label : editor->findChildren<QLabel *>())
        contentsLabel |= label->text() == "Test Procedure Contents";
    EXPECT_TRUE(contentsLabel);
    EXPECT_EQ(2, editor->asList->rowCount());
    // The tab in entry 0's text is shown as a » sign in the text column.
    EXPECT_EQ("Volts\u00bb230", editor->asList->item(0, 3)->text().toStdString());
}

// The stored word as the lists open it, and what OK stores for it unchanged.
TEST_F(SequenceEditorTest, PortAndBaudWordsOpenAndStoreAsChosen)
{
    // The word is the baud index times 8 plus the port, as 8 * 2 + 5 in the table editor case
    // shows. So 27 opens port 3 at baud index 3, 30 port 6 at index 3, and 9 port 1 at index 1.
    // Words 7 and 31 carry port 7, beyond the six ports, and open with nothing chosen. So do 32,
    // 37 and 0xFFFF, and OK then stores 0.
    struct Case {
        std::uint16_t word;
        int port;
        int baud;
        std::uint16_t stored;
    } cases[] = {
        {0, 0, -1, 0},   {27, 3, 3, 27},  {30, 6, 3, 30}, {9, 1, 1, 9},
        {7, 0, -1, 0},   {31, 0, -1, 0},  {37, 0, -1, 0}, {32, 0, -1, 0},
        {0xFFFF, 0, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        proc.portBaud = c.word;
        auto editor = open();
        EXPECT_EQ(c.port, editor->testerPortlst->currentIndex());
        EXPECT_EQ(c.baud, editor->baudRatelst->currentIndex());
        // OK runs in every case, so the stored column shows what OK writes back for a word left
        // unchanged.
        editor->btnOk->click();
        EXPECT_EQ(c.stored, proc.portBaud);
    }
}

TEST_F(SequenceEditorTest, ChoosingPortAndBaudChangesTheProcedureAtOnce)
{
    auto editor = open();
    editor->testerPortlst->setCurrentIndex(3);
    // The handlers are called by hand after each index change, and each writes the word into proc
    // at once. Port 3 alone gives 3, then baud index 3 gives 8 * 3 + 3 = 27.
    editor->testerPortlstChange();
    EXPECT_EQ(0, editor->baudRatelst->currentIndex()) << "a port without a rate takes 2400 baud";
    EXPECT_EQ(3, proc.portBaud);
    editor->baudRatelst->setCurrentIndex(3);
    editor->baudRatelstChange();
    EXPECT_EQ(27, proc.portBaud);
    editor->testerPortlst->setCurrentIndex(0);
    editor->testerPortlstChange();
    // Choosing no port clears the baud choice and the whole word.
    EXPECT_EQ(-1, editor->baudRatelst->currentIndex());
    EXPECT_EQ(0, proc.portBaud);
}

// A procedure holds 96 units: a call weighs 24 unless it runs a safety or ECG sequence; a step
// outside the table is not looked up and weighs 1.
TEST_F(SequenceEditorTest, AddWeighsCallsAgainstTheCapacity)
{
    const auto ordinary = [](int n) { return std::vector<int>(static_cast<std::size_t>(n), Ordinary); };
    const auto with = [](std::vector<int> steps, std::initializer_list<int> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    // Worked weights: 72 + 24 = 96 fits and 73 + 24 = 97 does not. 48 + 24 + 24 = 96 is already
    // full, so even a safety call weighing 1 is refused. Both 71 + 1 + 24 and 23 + 3 * 24 + 1 come
    // to exactly 96 and still fit.
    struct Case {
        const char *name;
        std::vector<int> steps;
        int added;
        bool accepted;
    } cases[] = {
        {"72 steps and a call", ordinary(72), Call, true},
        {"73 steps and a call", ordinary(73), Call, false},
        {"95 steps and one more", ordinary(95), Ordinary, true},
        {"95 steps and a safety call", ordinary(95), SafetyCall, true},
        {"95 steps and an ECG call", ordinary(95), EcgCall, true},
        {"96 steps", ordinary(96), Ordinary, false},
        {"48 steps and two calls, then a step", with(ordinary(48), {Call, Call}), Ordinary, false},
        {"48 steps and two calls, then a safety call", with(ordinary(48), {Call, Call}), SafetyCall, false},
        {"71 steps and a safety call, then a call", with(ordinary(71), {SafetyCall}), Call, true},
        {"3 calls and 23 steps, then a step", with(ordinary(23), {Call, Call, Call}), Ordinary, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setEntries(c.steps);
        auto editor = open();
        selectEntry(*editor, c.added);
        // The script is made per case, so each case checks its own boxes: one Procedure Full box
        // when refused, none when accepted.
        kvtest::MessageBoxScript boxes;
        if (!c.accepted)
            boxes.expect("The selected instruction cannot be added because\nthe procedure is full.", "Procedure Full",
                         kv::MB_ICONEXCLAMATION);
        editor->btnAdd->click();
        boxes.verify();
        // A refused add leaves the steps as given, and an accepted one appends the entry's word
        // after them.
        std::vector<std::uint16_t> expected;
        for (int entry : c.steps)
            expected.push_back(static_cast<std::uint16_t>(entry + 1));
        if (c.accepted)
            expected.push_back(static_cast<std::uint16_t>(c.added + 1));
        EXPECT_EQ(expected, used());
    }
}

TEST_F(SequenceEditorTest, StepsOutsideTheTableAreShownAndWeighOne)
{
    setEntries(std::vector<int>(70, Ordinary));
    proc.steps[70] = 1045;  // beyond the table's 1044 entries
    proc.steps[71] = 32769; // the analyzer's own first instruction
    proc.steps[72] = 0;
    auto editor = open();
    // The 70 ordinary steps weigh 70 and the two steps outside the table weigh 1 each, 72 in all.
    EXPECT_EQ(72, editor->stepWeight());
    // Rows count from 0 here: row 70 holds the word 1045 and row 71 the word 32769.
    EXPECT_EQ("Analyzer step 1045", editor->asList->item(70, 3)->text().toStdString());
    EXPECT_EQ("Analyzer instruction 1", editor->asList->item(71, 3)->text().toStdString());
    selectEntry(*editor, Call);
    editor->btnAdd->click(); // 72 + 24 = 96
    EXPECT_EQ(73u, used().size());
}

TEST_F(SequenceEditorTest, RemoveOnAFullProcedureGivesBackTheEndMark)
{
    // With all 96 slots filled there is no end mark. Word 10 (entry 9) at slot 4 lets the removed
    // step be told apart from the rest.
    setEntries(std::vector<int>(96, Ordinary));
    proc.steps[4] = 10;
    auto editor = open();
    editor->asList->selectRow(4);
    editor->btnRemove->click();
    EXPECT_EQ(95u, used().size());
    // The later steps shift up one slot, the freed last slot gets 0, and no copy of the removed
    // word remains.
    EXPECT_EQ(0, proc.steps[95]);
    EXPECT_EQ(std::count(std::begin(proc.steps), std::end(proc.steps), 10), 0);
    // selectedStepRow counts from 1, as the move cases show, so the selection lands on row 4, just
    // above the removed step's row 5.
    EXPECT_EQ(4, editor->selectedStepRow());
}

// Each move at its limits: nothing happens at the ends of the list or with a single step.
TEST_F(SequenceEditorTest, MovesDoNothingAtTheirLimits)
{
    // Rows and selections count from 1, and the step lists are table entries stored as entry + 1.
    struct Case {
        const char *name;
        std::vector<int> steps;
        int row;
        void (TsequenceEditor::*move)();
        std::vector<int> after;
        int selectedAfter;
    } cases[] = {
        {"Up on the first row", {0, 9, 1}, 1, &TsequenceEditor::btnUpClick, {0, 9, 1}, 1},
        {"Top on the first row", {0, 9, 1}, 1, &TsequenceEditor::btnTopClick, {0, 9, 1}, 1},
        {"Down on the last row", {0, 9, 1}, 3, &TsequenceEditor::btnDownClick, {0, 9, 1}, 3},
        {"Up with a single step", {9}, 1, &TsequenceEditor::btnUpClick, {9}, 1},
        {"Bottom with a single step", {9}, 1, &TsequenceEditor::btnBottomClick, {9}, 1},
        {"Up on row 3", {0, 9, 1}, 3, &TsequenceEditor::btnUpClick, {0, 1, 9}, 2},
        {"Top on row 3", {0, 9, 1}, 3, &TsequenceEditor::btnTopClick, {1, 0, 9}, 1},
        {"Down on row 1", {0, 9, 1}, 1, &TsequenceEditor::btnDownClick, {9, 0, 1}, 2},
        {"Bottom on row 1", {0, 9, 1}, 1, &TsequenceEditor::btnBottomClick, {9, 1, 0}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setEntries(c.steps);
        auto editor = open();
        // selectRow counts from 0, so row 1 selects the first step.
        editor->asList->selectRow(c.row - 1);
        ((*editor).*c.move)();
        std::vector<std::uint16_t> expected;
        for (int entry : c.after)
            expected.push_back(static_cast<std::uint16_t>(entry + 1));
        EXPECT_EQ(expected, used());
        EXPECT_EQ(c.selectedAfter, editor->selectedStepRow());
    }
}

TEST_F(SequenceEditorTest, BottomOnAFullProcedureMovesTheStepToTheLastSlot)
{
    setEntries(std::vector<int>(96, Ordinary));
    // Word 10 (entry 9) sits in slot 0 among 95 words of 1. Bottom must move it into slot 95,
    // which has no end mark after it.
    proc.steps[0] = 10;
    auto editor = open();
    editor->asList->selectRow(0);
    editor->btnBottom->click();
    EXPECT_EQ(10, proc.steps[95]);
    // The step that was second moves up into slot 0, and the selection follows the moved step to
    // row 96.
    EXPECT_EQ(1, proc.steps[0]);
    EXPECT_EQ(96, editor->selectedStepRow());
}

TEST_F(SequenceEditorTest, OkStoresTheTitleInCapitalsPaddedTo41AndSaves)
{
    auto editor = open();
    // Lower-case letters, the accented one included, become capitals: é is stored as the single
    // Latin-1 byte 0xC9. Blanks then fill the title to 41 and a NUL follows.
    editor->title1txt->setText("mains \u00e9 test");
    editor->btnOk->click();
    EXPECT_EQ(1, saves);
    EXPECT_EQ(kv::mrOk, editor->result());
    std::string expected = "MAINS \xc9 TEST";
    expected.resize(41, ' ');
    EXPECT_EQ(expected, std::string(proc.title, 41));
    EXPECT_EQ(0, proc.title[41]);

    // The unused text leaves the stored title alone; typed in capitals it is stored as typed.
    proc.setUnused();
    auto unchanged = open();
    EXPECT_EQ("(UNUSED)", unchanged->title1txt->text().toStdString());
    // "(unused)" and 33 blanks make 41 characters, which in capitals match the unused text.
    unchanged->title1txt->setText(QString("(unused)") + QString(33, ' '));
    // Changing the stored title after the editor opened shows whether OK writes it: the X
    // surviving means OK left the title alone.
    proc.title[0] = 'X';
    unchanged->btnOk->click();
    EXPECT_EQ('X', proc.title[0]);
}

TEST_F(SequenceEditorTest, ClosingWithoutOkKeepsStepsAndPortButNotTheTitle)
{
    auto editor = open();
    editor->title1txt->setText("OTHER");
    selectEntry(*editor, 9);
    editor->btnAdd->click();
    editor->testerPortlst->setCurrentIndex(2);
    editor->testerPortlstChange();
    // reject closes without OK. The title stays as opened and nothing is saved, but the added step
    // (entry 9, word 10) and port 2 were written into proc as they were made.
    editor->reject();
    EXPECT_EQ(0, saves);
    EXPECT_EQ(0, std::strncmp(proc.title, "MAINS TEST", 10));
    EXPECT_EQ((std::vector<std::uint16_t>{10}), used());
    EXPECT_EQ(2, proc.portBaud);
}

// The category file is written back when the editor closes only after it was read whole (or a
// description changed): a failed read does not erase it.
TEST_F(SequenceEditorTest, AnUnreadableCategoryFileIsNotErasedAtClose)
{
    {
        // This editor reads the file whole, so it may write it back at close, and the file must
        // still name Safety afterwards.
        auto editor = open();
    }
    EXPECT_TRUE(exists("Data/catdes.dat"));
    EXPECT_NE(std::string::npos, readFile("Data/catdes.dat").find("Safety"));

    writeFile("Data/catdes.dat", "A, Safety\r\n");
    {
        // The file stays unreadable only until the end of this block, so the editor is destroyed
        // inside it. The unreadable file and the expected error box are then both still in force.
        kvtest::UnreadableFile unreadable(path("Data/catdes.dat"));
        kvtest::MessageBoxScript boxes;
        boxes.expect("There has been an error initializing the category descriptors\rThis will not affect the "
                     "operation of the program, however all\rinstructions will be displayed without a category name.",
                     "ERROR", kv::MB_ICONSTOP);
        auto editor = open();
        editor.reset();
    }
    // The single line written before the failed read is still all the file holds.
    EXPECT_EQ("A, Safety\r\n", readFile("Data/catdes.dat"));
}

TEST_F(SequenceEditorTest, AnUnreadableDefinitionFileStopsTheEditor)
{
    // The editor reads this empty Z.in with the shipped definitions and finds it corrupt. The box
    // names it by its path under the program directory.
    writeFile("Data/Z.in", "");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unexpected error occured while processing " + path("Data/Z.in")
                     + ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                 "ERROR", kv::MB_ICONSTOP);
    // The error is reported by throwing from the constructor after the box, so open() yields no
    // editor.
    EXPECT_THROW(open(), TsequenceEditorError);
}

TEST_F(SequenceEditorTest, PrintingAnUnusedProcedureIsRefused)
{
    proc.setUnused();
    auto editor = open();
    kvtest::MessageBoxScript boxes;
    boxes.expect("Autosequence is unused.\nPrint operation not initiated.", "Empty Autosequence",
                 kv::MB_ICONINFORMATION);
    editor->btnPrint->click();
}

// The instruction table editor opens after the port word was stored and the procedures saved.
TEST_F(SequenceEditorTest, EditInstructionTableStoresTheWordAndSavesFirst)
{
    auto editor = open();
    // Only the list indexes change, without the change handlers. So the word 8 * 2 + 5 = 21 seen
    // below comes from the lists when the button is clicked.
    editor->testerPortlst->setCurrentIndex(5);
    editor->baudRatelst->setCurrentIndex(2);
    kvtest::ModalScript dialogs;
    // The check runs when the table editor dialog opens, so it proves that the save and the stored
    // word came before it.
    dialogs.expect("TinstructionEditorForm", [this](QDialog &d) {
        EXPECT_EQ(1, saves);
        EXPECT_EQ(8 * 2 + 5, proc.portBaud);
        d.reject();
    });
    editor->btnEditInst->click();
    dialogs.verify();
}

TEST_F(SequenceEditorTest, HelpOpensTheEditorsTopic)
{
    auto editor = open();
    std::vector<kv::ShellCall> calls;
    // The hook records each shell call instead of running it and reports success.
    kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    editor->btnHelp->click();
    // The previous hook is restored before any ASSERT can end the test early.
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(path("Procplan.CHM"), calls[0].target);
    EXPECT_EQ("procedureEditor.html", calls[0].topic);
}
