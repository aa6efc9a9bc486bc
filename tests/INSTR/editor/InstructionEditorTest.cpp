#include "INSTR/InstrCsv.h"
#include "INSTR/TcategoryEditorForm.h"
#include "INSTR/TdeleteInstructionFrm.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "Platform/AnsiText.h"
#include "Platform/Shell.h"
#include "TInstrPanel/TInstrPanel.h"
#include "tests/INSTR/editor/EditorFixture.h"
#include "tests/support/FailedCopy.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using editortest::EditorTest;
using editortest::entryText;
using editortest::type;

namespace {

class InstructionEditor : public EditorTest {
protected:
    std::unique_ptr<TinstructionEditorForm> open(bool allowSequenceCalls = false)
    {
        return std::make_unique<TinstructionEditorForm>(nullptr, &table, &host, allowSequenceCalls);
    }
    static QString cell(const TinstructionEditorForm &editor, int gridRow, int column)
    {
        const QTableWidgetItem *item = editor.instList->item(gridRow - 1, column);
        return item ? item->text() : QString();
    }
    static std::vector<int> numbers(const TinstructionEditorForm &editor)
    {
        std::vector<int> shown;
        for (int row = 1; row <= static_cast<int>(editor.shownIndexes().size()); ++row)
            shown.push_back(cell(editor, row, 0).toInt());
        return shown;
    }
    void select(TinstructionEditorForm &editor, int index)
    {
        const int row = rowOf(editor, index);
        ASSERT_GT(row, 0) << "entry " << index << " is not shown";
        editor.instList->setCurrentCell(row - 1, 0);
        ASSERT_EQ(row, editor.selectedRow());
    }
    // Picks item `item` of the basic category list of the filter dialog, then OK or Cancel.
    static kvtest::ModalScript::Action chooseBasicCategory(int item, bool ok)
    {
        return [item, ok](QDialog &d) {
            auto &form = static_cast<TinstructionFilterForm &>(d);
            form.lstBasicCat->setCurrentIndex(item);
            emit form.lstBasicCat->activated(item);
            (ok ? form.btnOk : form.btnCancel)->click();
        };
    }
    static QStringList items(const QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    // Which sort arrow the header shows before a column's caption: 'U', 'D' or 0.
    static char arrowAt(TinstructionEditorForm &editor, int column)
    {
        QHeaderView *header = editor.instList->horizontalHeader();
        const QImage image = header->grab().toImage();
        const int x = header->sectionViewportPosition(column) + 3;
        const int y = (header->height() - editor.sortUpImage().height()) / 2 + 1;
        const bool topDark = qGray(image.pixel(x + 1, y + 1)) < 128;
        const bool bottomDark = qGray(image.pixel(x + 1, y + 4)) < 128;
        if (topDark && !bottomDark)
            return 'D';
        if (bottomDark && !topDark)
            return 'U';
        return 0;
    }
};

// ---- panels and lists ------------------------------------------------------------------------------

TEST_F(InstructionEditor, BuildsOnePanelPerDeliveredFileInSortOrder)
{
    auto editor = open();
    EXPECT_EQ((QStringList{"P - Pass/Fail", "I - Input", "E - Data Entry", "K - OK Prompt", "T - Stopwatch",
                           "D - Delay", "C - Control", "R - Remote w Entry", "M - Measure", "L - Meas. w Limits"}),
              items(editor->lstOp));
    for (const char opCode : std::string("PIEKTDCRML"))
        EXPECT_NE(nullptr, editor->panel(opCode)) << opCode;
    EXPECT_EQ(nullptr, editor->panel('A'));
    EXPECT_EQ(11u, editor->shownIndexes().size()) << "the sequence call at No. 13 stays hidden";
    EXPECT_FALSE(editor->btnExport->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->btnSync->isVisibleTo(editor.get()));
}

TEST_F(InstructionEditor, SequenceCallsAppearOnlyWhenAllowed)
{
    auto editor = open(true);
    EXPECT_EQ("A - Autosequence Call", items(editor->lstOp).back());
    ASSERT_NE(nullptr, editor->panel('A'));
    EXPECT_EQ(12u, editor->shownIndexes().size());
    select(*editor, 12);
    EXPECT_EQ("A - Autosequence Call", editor->lstOp->currentText());
    EXPECT_EQ("User Tester 1", editor->panel('A')->typeCombo()->currentText());
    EXPECT_EQ("3", editor->panel('A')->numberCombo()->currentText());
}

TEST_F(InstructionEditor, GridShowsStepNumberCategoryNameAndMarkedParameters)
{
    auto editor = open();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}), numbers(*editor));
    EXPECT_EQ("Electrical Safety", cell(*editor, 3, 1));
    EXPECT_EQ("M - Measure", cell(*editor, 3, 2));
    EXPECT_EQ(kv::fromAnsi("Earth resistance\xBBOHM" + std::string(41 - 20, ' ')), cell(*editor, 3, 3));
    EXPECT_EQ("", cell(*editor, 6, 1)) << "a blank category has no description";
    EXPECT_EQ(1, editor->selectedRow());
    EXPECT_EQ("P - Pass/Fail", editor->lstOp->currentText());
    EXPECT_EQ("Check power cord", editor->panel('P')->edit(0)->text());
    EXPECT_TRUE(editor->panel('P')->isVisibleTo(editor->pnlInst));
    EXPECT_FALSE(editor->pnlInst->isEnabled());
}

TEST_F(InstructionEditor, SelectingARowShowsItsPanelAndWritesTheDiagnosticLog)
{
    auto editor = open();
    select(*editor, 4);
    EXPECT_EQ("D - Delay", editor->lstOp->currentText());
    EXPECT_EQ("Performance", editor->lstCat->currentText());
    EXPECT_EQ("30", editor->panel('D')->edit(1)->text());
    EXPECT_FALSE(editor->panel('P')->isVisibleTo(editor->pnlInst));
    EXPECT_EQ("revOpComboMap\r\n  0 - P\r\n  1 - I\r\n  2 - E\r\n  3 - K\r\n  4 - T\r\n  5 - D\r\n  6 - C\r\n"
              "  7 - R\r\n  8 - M\r\n  9 - L\r\n",
              readFile("lstOpChange.log"));
}

// ---- sorting and filtering -------------------------------------------------------------------------

TEST_F(InstructionEditor, HeaderClicksSortAndTheArrowShowsTheDirection)
{
    auto editor = open();
    EXPECT_EQ(1, editor->sortCode());
    EXPECT_EQ('U', arrowAt(*editor, 0));

    editor->instListMouseDown(0);
    EXPECT_EQ(2, editor->sortCode());
    EXPECT_EQ((std::vector<int>{12, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1}), numbers(*editor));
    EXPECT_EQ('D', arrowAt(*editor, 0));
    EXPECT_EQ(0, arrowAt(*editor, 1));
    EXPECT_EQ(1, editor->selectedRow());

    editor->instListMouseDown(1);
    EXPECT_EQ(3, editor->sortCode());
    EXPECT_EQ('U', arrowAt(*editor, 1));
    EXPECT_EQ(0, arrowAt(*editor, 0));
    // Blank first, then Alarms, Electrical Safety, Performance, Visual Inspection, by op-code name within.
    EXPECT_EQ((std::vector<int>{6, 7, 4, 3, 10, 12, 5, 8, 11, 1, 2}), numbers(*editor));
    editor->instListMouseDown(1);
    EXPECT_EQ(4, editor->sortCode());
    EXPECT_EQ('D', arrowAt(*editor, 1));
    EXPECT_EQ((std::vector<int>{2, 1, 11, 8, 5, 12, 10, 3, 4, 7, 6}), numbers(*editor));

    editor->instListMouseDown(2);
    EXPECT_EQ(5, editor->sortCode());
    EXPECT_EQ('U', arrowAt(*editor, 2));
    EXPECT_EQ((std::vector<int>{12, 5, 8, 11, 6, 4, 3, 1, 2, 10, 7}), numbers(*editor));
    editor->instListMouseDown(2);
    EXPECT_EQ(6, editor->sortCode());
    EXPECT_EQ('D', arrowAt(*editor, 2));

    editor->instListMouseDown(3);
    EXPECT_EQ(6, editor->sortCode()) << "the Command header sorts again with the code it had";
}

TEST_F(InstructionEditor, FilterDialogNarrowsTheGridOnOkOnly)
{
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TinstructionFilterForm", chooseBasicCategory(2, false));
    modal.expect("TinstructionFilterForm", chooseBasicCategory(2, true));
    editor->btnFilter->click();
    EXPECT_EQ(11u, editor->shownIndexes().size()) << "Cancel applies nothing";
    editor->btnFilter->click();
    EXPECT_EQ((std::vector<int>{3, 4, 10}), numbers(*editor));
    EXPECT_EQ("Electrical Safety", cell(*editor, 1, 1));
}

// ---- New, Edit, Update, Cancel ---------------------------------------------------------------------

TEST_F(InstructionEditor, NewTypedAndUpdatedAddsTheEntryWithItsRangeClamped)
{
    auto editor = open();
    editor->btnNewInst->click();
    ASSERT_TRUE(editor->editing());
    EXPECT_EQ(12, editor->selectedRow()) << "the new entry is the last row";
    EXPECT_EQ('C', table[8].opCode) << "the first free slot gets the smallest op code that has a panel";
    EXPECT_FALSE(editor->btnOk->isEnabled());
    EXPECT_FALSE(editor->FormCloseQuery());

    editor->lstOp->setCurrentIndex(editor->lstOp->findText("D - Delay"));
    EXPECT_EQ('D', table[8].opCode) << "changing the op code changes the entry at once";
    editor->lstCat->setCurrentIndex(3);
    EXPECT_EQ('C', table[8].category);
    TInstrPanel *delay = editor->panel('D');
    ASSERT_TRUE(delay->edit(0)->isEnabled());
    type(delay->edit(0), "Warm up");
    type(delay->edit(1), "9x00");
    editor->btnUpdate->click();

    EXPECT_FALSE(editor->editing());
    EXPECT_EQ("600", delay->edit(1)->text()) << "the clamped value is shown";
    EXPECT_EQ('C', table[8].category);
    EXPECT_EQ('D', table[8].opCode);
    EXPECT_EQ("Warm up\t600" + std::string(41 - 11, ' '), entryText(table[8]));
    EXPECT_EQ("9", cell(*editor, 12, 0));
    EXPECT_EQ("D - Delay", cell(*editor, 12, 2));
    EXPECT_TRUE(editor->btnOk->isEnabled());
}

TEST_F(InstructionEditor, EditChangesOpCodeAndCategory)
{
    auto editor = open();
    select(*editor, 7);
    editor->btnEditInst->click();
    ASSERT_TRUE(editor->editing());
    EXPECT_FALSE(editor->instList->isEnabled());
    editor->lstCat->setCurrentIndex(5);
    editor->lstOp->setCurrentIndex(editor->lstOp->findText("M - Measure"));
    EXPECT_EQ("Room temperature", editor->panel('M')->edit(0)->text()) << "the values that fit are kept";
    editor->panel('M')->edit(1)->end(false);
    type(editor->panel('M')->edit(1), "c");
    editor->btnUpdate->click();
    EXPECT_EQ('E', table[7].category);
    EXPECT_EQ('M', table[7].opCode);
    EXPECT_EQ("Room temperature\tDEG CC" + std::string(41 - 23, ' '), entryText(table[7]));
    EXPECT_EQ("Alarms", cell(*editor, rowOf(*editor, 7), 1));
}

TEST_F(InstructionEditor, CancelRestoresOpCodeAndCategory)
{
    auto editor = open();
    const TInstr before = table[4];
    select(*editor, 4);
    editor->btnEditInst->click();
    editor->lstOp->setCurrentIndex(editor->lstOp->findText("K - OK Prompt"));
    editor->lstCat->setCurrentIndex(0);
    EXPECT_EQ('K', table[4].opCode);
    editor->btnCancel->click();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ(0, std::memcmp(&before, &table[4], sizeof before));
    EXPECT_EQ("D - Delay", editor->lstOp->currentText());
}

TEST_F(InstructionEditor, CancelAfterNewLeavesTheTableAsItWas)
{
    auto editor = open();
    const std::vector<TInstr> before = table;
    select(*editor, 5);
    editor->btnNewInst->click();
    editor->lstOp->setCurrentIndex(editor->lstOp->findText("K - OK Prompt"));
    type(editor->panel('K')->edit(0), "junk");
    editor->btnCancel->click();
    EXPECT_TRUE(table[8].isEmpty());
    EXPECT_EQ(0, std::memcmp(before.data(), table.data(), before.size() * sizeof(TInstr)));
    EXPECT_EQ(11u, editor->shownIndexes().size());
    EXPECT_EQ(rowOf(*editor, 5), editor->selectedRow()) << "the row selected before New is selected again";
}

TEST_F(InstructionEditor, CancelAfterNewKeepsTheRowsThatWereShown)
{
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TinstructionFilterForm", chooseBasicCategory(2, true));
    editor->btnFilter->click();
    ASSERT_EQ((std::vector<int>{3, 4, 10}), numbers(*editor));
    select(*editor, 2);
    editor->btnEditInst->click();
    editor->lstCat->setCurrentIndex(1);
    editor->btnUpdate->click();
    ASSERT_EQ('A', table[2].category);
    ASSERT_EQ((std::vector<int>{3, 4, 10}), numbers(*editor)) << "an update does not filter the grid again";

    editor->btnNewInst->click();
    editor->btnCancel->click();
    EXPECT_EQ((std::vector<int>{3, 4, 10}), numbers(*editor)) << "Cancel after New lists what New found";
    EXPECT_EQ(1, editor->selectedRow());
}

TEST_F(InstructionEditor, SelectingAnEntryWithoutPanelLeavesTheTableAlone)
{
    table[20].set('A', 'Q', "kept text");
    auto editor = open();
    select(*editor, 20);
    EXPECT_EQ('Q', table[20].opCode);
    EXPECT_EQ("kept text", entryText(table[20]));
    EXPECT_EQ(-1, editor->lstOp->currentIndex());
    for (const char opCode : std::string("PIEKTDCRML"))
        EXPECT_FALSE(editor->panel(opCode)->isVisibleTo(editor->pnlInst));

    editor->btnEditInst->click();
    ASSERT_TRUE(editor->editing());
    EXPECT_EQ('Q', table[20].opCode) << "starting an edit changes nothing yet";
    editor->btnCancel->click();
    EXPECT_EQ('Q', table[20].opCode);
    EXPECT_EQ("kept text", entryText(table[20]));

    select(*editor, 20);
    editor->btnEditInst->click();
    type(editor->panel('P')->edit(0), "Now defined");
    editor->btnUpdate->click();
    EXPECT_EQ('P', table[20].opCode) << "an update gives it the op code the user chose";
    EXPECT_EQ("Now defined\t\t" + std::string(41 - 13, ' '), entryText(table[20]));
}

TEST_F(InstructionEditor, UnconvertibleRangedValueKeepsTheEditOpen)
{
    auto editor = open();
    select(*editor, 3);
    editor->btnEditInst->click();
    QLineEdit *low = editor->panel('L')->edit(0);
    low->clear();
    type(low, "-");
    kvtest::MessageBoxScript boxes;
    boxes.expect("'-' is not a valid floating point value", "Error", kv::MB_ICONSTOP);
    editor->btnUpdate->click();
    EXPECT_TRUE(editor->editing());
    EXPECT_EQ("0\t0.3\tOHM" + std::string(41 - 9, ' '), entryText(table[3]));
    type(low, "1");
    editor->btnUpdate->click();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ("-1\t0.3\tOHM" + std::string(41 - 10, ' '), entryText(table[3]));
}

TEST_F(InstructionEditor, SortingByNameWithAnUndefinedOpCodeFallsBackToTableOrder)
{
    table[20].set('A', 'Q', "orphan");
    auto editor = open();
    editor->instListMouseDown(2);
    EXPECT_EQ(0, editor->sortCode());
    EXPECT_EQ(12u, editor->shownIndexes().size());
    EXPECT_EQ(0, editor->shownIndexes().front());
    EXPECT_EQ('Q', table[20].opCode);
}

TEST_F(InstructionEditor, DesignerConstructorSaysItMustNotBeUsed)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect("Fatal Error - Please contact your software vendor immediately!",
                 "Error 0001 - TinstructionEditorForm::TinstructionEditorForm()", kv::MB_ICONEXCLAMATION);
    TinstructionEditorForm editor(nullptr);
    EXPECT_TRUE(editor.shownIndexes().empty());
    editor.btnNewInst->click();
    EXPECT_FALSE(editor.editing());
}

TEST_F(InstructionEditor, FullTableRefusesNewInstruction)
{
    for (TInstr &entry : table)
        if (entry.isEmpty())
            entry.set(' ', 'K', "filler");
    auto editor = open();
    kvtest::MessageBoxScript boxes;
    boxes.expect("Warning: Instruction table full!\nInstruction cannot be added.\n\nPlease delete one or more "
                 "existing instructions.",
                 "Instruction Table Full", kv::MB_ICONEXCLAMATION);
    editor->btnNewInst->click();
    EXPECT_FALSE(editor->editing());
}

// ---- categories ------------------------------------------------------------------------------------

TEST_F(InstructionEditor, NamedCategoryIsWrittenOnOk)
{
    auto editor = open();
    select(*editor, 5);
    editor->btnEditInst->click();
    kvtest::ModalScript modal;
    modal.expect("TcategoryEditorForm", [](QDialog &d) {
        auto &form = static_cast<TcategoryEditorForm &>(d);
        EXPECT_EQ("D", form.categoryDesignator->currentText()) << "the first free letter";
        form.txtName->setText("  Labels  ");
        form.btnOK->click();
    });
    editor->btnNewCat->click();
    EXPECT_EQ("Labels", editor->lstCat->itemText(4));
    editor->lstCat->setCurrentIndex(4);
    editor->btnUpdate->click();
    EXPECT_EQ('D', table[5].category);
    EXPECT_EQ("Labels", cell(*editor, rowOf(*editor, 5), 1));
    EXPECT_EQ(std::string("A, Visual Inspection\r\n"), readFile("Data/catdes.dat").substr(0, 22))
        << "nothing is written before OK";
    EXPECT_EQ(std::string::npos, readFile("Data/catdes.dat").find("Labels"));

    editor->btnOk->click();
    EXPECT_EQ(kv::mrOk, editor->result());
    const std::string written = readFile("Data/catdes.dat");
    EXPECT_NE(std::string::npos, written.find("D, Labels\r\n"));
    EXPECT_NE(std::string::npos, written.find("B, Electrical Safety\r\n"));
}

TEST_F(InstructionEditor, EditCategoryOnBlankCategoryIsRefused)
{
    auto editor = open();
    select(*editor, 5);
    editor->btnEditInst->click();
    kvtest::MessageBoxScript boxes;
    boxes.expect("You cannot edit this category.\nPlease change the instruction's category.", "Cannot Edit Category",
                 kv::MB_ICONEXCLAMATION);
    editor->btnEditCat->click();
}

TEST_F(InstructionEditor, UnreadableCategoryFileStillMapsEveryLetter)
{
    std::remove(path("Data/catdes.dat").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect("There has been an error initializing the category descriptors\rThis will not affect the operation "
                 "of the program, however all\rinstructions will be displayed without a category name.",
                 "ERROR", kv::MB_ICONSTOP);
    auto editor = open();
    ASSERT_EQ(27, editor->lstCat->count());
    EXPECT_EQ("", editor->lstCat->itemText(0));
    EXPECT_EQ("A", editor->lstCat->itemText(1));
    EXPECT_EQ("Z", editor->lstCat->itemText(26));

    select(*editor, 0);
    editor->btnEditInst->click();
    editor->lstCat->setCurrentIndex(1);
    EXPECT_EQ('A', table[0].category);
    editor->lstCat->setCurrentIndex(26);
    EXPECT_EQ('Z', table[0].category);
    editor->btnUpdate->click();
    EXPECT_EQ('Z', table[0].category);
}

// A category file that is there but could not be read holds descriptions the editor never showed:
// OK leaves it as it is until a description changes, and the OK that then replaces it keeps it
// beside itself first, or tells that it could not and leaves it.
class DamagedCategoryFile : public InstructionEditor {
protected:
    // 27 lines of the longest kind: more lines than letters, and more bytes than 26 such lines.
    static std::string tooManyLines()
    {
        std::string bytes;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            bytes += std::string(1, letter) + ", " + std::string(4090, letter) + "\r\n";
        return bytes + "Z, one line more\r\n";
    }
    std::unique_ptr<TinstructionEditorForm> openWithTheErrorBox()
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(CategoryErrorText, "ERROR", kv::MB_ICONSTOP);
        return open();
    }
    // OK in the instruction table, after a change to a file of more lines than letters.
    kvtest::SaveOverDamagedFile savePoint()
    {
        return {"catdes.dat of more lines than letters", path("Data/catdes.dat"), tooManyLines(),
                [this] { editor = openWithTheErrorBox(); },
                [this] { nameACategory(*editor); },
                [this] { editor->btnOk->click(); },
                {{"The category descriptions could not be saved.\nThe category description file was left as it was.",
                  "File Error", kv::MB_ICONSTOP}},
                {}};
    }
    // Names the first free letter, as New Category in an edit does.
    static void nameACategory(TinstructionEditorForm &editor)
    {
        editor.instList->setCurrentCell(0, 0);
        editor.btnEditInst->click();
        kvtest::ModalScript modal;
        modal.expect("TcategoryEditorForm", [](QDialog &d) {
            auto &form = static_cast<TcategoryEditorForm &>(d);
            form.txtName->setText("Labels");
            form.btnOK->click();
        });
        editor.btnNewCat->click();
        editor.btnUpdate->click();
    }
    static constexpr char CategoryErrorText[] =
        "There has been an error initializing the category descriptors\rThis will not affect the operation of "
        "the program, however all\rinstructions will be displayed without a category name.";

    std::unique_ptr<TinstructionEditorForm> editor;
};

TEST_F(DamagedCategoryFile, OkWithoutAChangeLeavesIt)
{
    writeFile("Data/catdes.dat", tooManyLines());
    {
        auto editor = openWithTheErrorBox();
        editor->btnOk->click();
    }
    EXPECT_EQ("", kvtest::firstDifference(tooManyLines(), readFile("Data/catdes.dat")));
    EXPECT_FALSE(exists("Data/catdes.dat.bad"));

    writeFile("Data/catdes.dat", "A, Visual\r\n");
    {
        std::unique_ptr<TinstructionEditorForm> editor;
        {
            kvtest::UnreadableFile unreadable(path("Data/catdes.dat"));
            ASSERT_TRUE(unreadable.holds());
            editor = openWithTheErrorBox();
        }
        editor->btnOk->click();
    }
    EXPECT_EQ("A, Visual\r\n", readFile("Data/catdes.dat"));
    EXPECT_FALSE(exists("Data/catdes.dat.bad"));
}

TEST_F(DamagedCategoryFile, OkAfterAChangeKeepsItFirst)
{
    kvtest::expectFailedCopiesStopTheirSaves({savePoint()});
    EXPECT_NE(std::string::npos, readFile("Data/catdes.dat").find("A, Labels\r\n"));
}

TEST_F(DamagedCategoryFile, RefusedSavesLeaveNoCopy)
{
    kvtest::expectRefusedSavesLeaveNoCopy({savePoint()});
    EXPECT_NE(std::string::npos, readFile("Data/catdes.dat").find("A, Labels\r\n"));
}

// ---- delete ----------------------------------------------------------------------------------------

TEST_F(InstructionEditor, DeleteWarnsWithTheSequencesUsingTheEntryAndYesEmptiesIt)
{
    auto editor = open();
    select(*editor, 2);
    kvtest::ModalScript modal;
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) {
        auto &form = static_cast<TdeleteInstructionFrm &>(d);
        EXPECT_EQ("Inspection Autosequences - \n"
                  "  INSPECTION 3 - MAIN UNIT\n"
                  "Test Procedures - \n"
                  "  Annual check of infusion pumps - \n"
                  "  Defibrillator safety - ",
                  form.affectedSequences->toPlainText());
        form.btnNo->click();
    });
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) { static_cast<TdeleteInstructionFrm &>(d).btnYes->click(); });
    editor->btnDelete->click();
    EXPECT_FALSE(table[2].isEmpty()) << "No keeps the entry";
    editor->btnDelete->click();
    EXPECT_TRUE(table[2].isEmpty());
    EXPECT_EQ(0, rowOf(*editor, 2));
    EXPECT_EQ(10u, editor->shownIndexes().size());
    EXPECT_FALSE(table[3].isEmpty()) << "no other entry moves";
}

TEST_F(InstructionEditor, DeletingTheLastShownEntryDisablesEditAndDelete)
{
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TinstructionFilterForm", chooseBasicCategory(5, true));
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) { static_cast<TdeleteInstructionFrm &>(d).btnYes->click(); });
    editor->btnFilter->click();
    ASSERT_EQ(1u, editor->shownIndexes().size());
    editor->btnDelete->click();
    EXPECT_TRUE(editor->shownIndexes().empty());
    EXPECT_FALSE(editor->btnEditInst->isEnabled());
    EXPECT_FALSE(editor->btnDelete->isEnabled());
    EXPECT_FALSE(editor->lstOp->isVisibleTo(editor->pnlInst));
    EXPECT_EQ(0, editor->selectedRow());
}

// ---- closing and help ------------------------------------------------------------------------------

TEST_F(InstructionEditor, CloseBoxWritesNothingAndIsRefusedWhileEditing)
{
    const std::string categories = readFile("Data/catdes.dat");
    auto editor = open();
    editor->btnEditInst->click();
    editor->reject();
    EXPECT_EQ(0, editor->result()) << "no close while an entry is edited";
    editor->btnCancel->click();
    editor->reject();
    EXPECT_EQ(kv::mrCancel, editor->result());
    EXPECT_EQ(categories, readFile("Data/catdes.dat"));
}

TEST_F(InstructionEditor, HelpOpensTheTopicOfTheCallersHelpFile)
{
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    open(false)->btnHelp->click();
    open(true)->btnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(path("STEPPLAN.CHM"), calls[0].target);
    EXPECT_EQ("InstructionEditor.html", calls[0].topic);
    EXPECT_EQ(path("Procplan.CHM"), calls[1].target);
}

// ---- definition files ------------------------------------------------------------------------------

TEST_F(InstructionEditor, WithoutDefinitionFilesTheEditorOpensWithoutOpCodes)
{
    for (const char *file : {"A", "C", "D", "E", "I", "K", "L", "M", "P", "R", "T"})
        std::remove(path(std::string("Data/") + file + ".in").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect("Warning!\nInstruction List Files Cannot Be Found Or Are Corrupt!\nPlease restart program.\nIf this "
                 "problem persists, contact your software vendor.",
                 "ERROR!", kv::MB_ICONSTOP);
    auto editor = open();
    EXPECT_EQ(0, editor->lstOp->count());
    EXPECT_EQ('P', table[0].opCode) << "showing entries without definitions changes nothing";
    boxes.expect("Fatal Error - Invalid Instruction\n\nIt appears that either the master instruction table or the "
                 "instruction files are corrupt.\nPlease try re-starting the program.  If the problem persists, "
                 "please contact your software vendor.\n\nDO NOT sync with the safety analyzer!",
                 "FATAL ERROR", kv::MB_ICONEXCLAMATION);
    editor->btnEditInst->click();
    EXPECT_FALSE(editor->editing());
}

TEST_F(InstructionEditor, BrokenFieldDefinitionStopsLoadingWithTheFilesBefore)
{
    writeFile("Data/I.in", "I - Input\nN 2\n\"Prompt:\"\t\"\"\t\"Q\"");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Warning!\nInstruction List Files Appear Corrupt!\nPlease restart program.\nIf this problem "
                 "persists, contact your software vendor.",
                 "ERROR!", kv::MB_ICONSTOP);
    auto editor = open();
    EXPECT_EQ((QStringList{"E - Data Entry", "D - Delay", "C - Control"}), items(editor->lstOp))
        << "A (skipped), C, D and E come before I in the listing; the list keeps their sort order";
}

TEST_F(InstructionEditor, UnreadableDefinitionFileStopsTheEditor)
{
    writeFile("Data/K.in", "K\nN 4\n\"Prompt:\"\t\"\"\t\"A\"");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unexpected error occured while processing " + path("Data/K.in") +
                     ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                 "ERROR", kv::MB_ICONSTOP);
    EXPECT_THROW(open(), TinstructionDefinitionError);
}

} // namespace
