// The editor's smaller dialogs on their own: the category editor, the filter dialog and the delete
// check; and whether each of the four dialogs is usable as laid out.

#include "INSTR/InstructionNames.h"
#include "INSTR/TcategoryEditorForm.h"
#include "INSTR/TdeleteInstructionFrm.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "tests/INSTR/editor/EditorFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Usability.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstring>
#include <gtest/gtest.h>

using editortest::EditorTest;

namespace {

// ---- category editor -------------------------------------------------------------------------------

QStringList letters(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

TEST(CategoryEditor, NewCategoryListsTheFreeLetters)
{
    TcategoryMap map{{'A', "Visual"}, {'B', "Leakage"}, {'C', ""}};
    TcategoryEditorForm form(&map, '@', false);
    const QStringList listed = letters(form.categoryDesignator);
    ASSERT_EQ(24, listed.size());
    EXPECT_EQ("C", listed.front());
    EXPECT_EQ("Z", listed.back());
    EXPECT_TRUE(form.categoryDesignator->isEnabled());
    EXPECT_EQ("", form.txtName->text());
    EXPECT_EQ(3u, map.size()) << "looking letters up adds nothing";
}

TEST(CategoryEditor, AllNamedListsEveryLetterAndOkReplacesTheName)
{
    TcategoryMap map;
    for (char c = 'A'; c <= 'Z'; ++c)
        map[c] = std::string("Name ") + c;
    TcategoryEditorForm form(&map, 'K', false);
    ASSERT_EQ(26, form.categoryDesignator->count());
    EXPECT_EQ("K", form.categoryDesignator->currentText()) << "the caller's letter is preselected";
    EXPECT_EQ("Name K", form.txtName->text());
    form.categoryDesignator->setCurrentIndex(3);
    EXPECT_EQ("Name D", form.txtName->text());
    form.txtName->setText("\t Dosimetry  ");
    form.btnOKClick();
    EXPECT_EQ(kv::mrOk, form.result());
    EXPECT_EQ("Dosimetry", map['D']);
}

TEST(CategoryEditor, EditShowsTheNameAndClearingFreesTheLetter)
{
    TcategoryMap map{{'B', "Leakage"}};
    {
        TcategoryEditorForm form(&map, 'B', true);
        EXPECT_EQ((QStringList{"B"}), letters(form.categoryDesignator));
        EXPECT_FALSE(form.categoryDesignator->isEnabled());
        EXPECT_EQ("Leakage", form.txtName->text());
        form.txtName->clear();
        form.btnOKClick();
    }
    EXPECT_EQ("", map['B']);
    TcategoryEditorForm next(&map, '@', false);
    EXPECT_EQ("A", next.categoryDesignator->itemText(0));
    EXPECT_EQ("B", next.categoryDesignator->itemText(1));
}

TEST(CategoryEditor, EditOfTheBlankDesignatorStoresUnderTheBlank)
{
    TcategoryMap map{{'A', "Visual"}};
    TcategoryEditorForm form(&map, ' ', true);
    EXPECT_EQ((QStringList{" "}), letters(form.categoryDesignator));
    EXPECT_EQ("", form.txtName->text());
    form.txtName->setText("Loose");
    form.btnOKClick();
    EXPECT_EQ("Loose", map[' ']) << "the category file drops it when it is read back";
    EXPECT_EQ("Visual", map['A']);
}

TEST(CategoryEditor, RunReturnsZeroOnOkAndMinusOneOtherwise)
{
    TcategoryMap map{{'A', "Visual"}};
    EXPECT_EQ(-1, runCategoryEditor(nullptr, 'A', true));
    kvtest::ModalScript modal;
    modal.expect("TcategoryEditorForm", [](QDialog &d) {
        auto &form = static_cast<TcategoryEditorForm &>(d);
        form.txtName->setText("Changed");
        form.btnCancel->click();
    });
    modal.expect("TcategoryEditorForm", [](QDialog &d) {
        auto &form = static_cast<TcategoryEditorForm &>(d);
        form.txtName->setText("Changed");
        form.btnOK->click();
    });
    EXPECT_EQ(-1, runCategoryEditor(&map, 'A', true));
    EXPECT_EQ("Visual", map['A']);
    EXPECT_EQ(0, runCategoryEditor(&map, 'A', true));
    EXPECT_EQ("Changed", map['A']);
}

// ---- filter dialog ---------------------------------------------------------------------------------

class FilterDialog : public ::testing::Test {
protected:
    FilterDialog()
    {
        // Registered out of op-code order on purpose: the lists follow the op codes' characters.
        for (const char *name : {"P - Pass/Fail", "D - Delay", "M - Measure"})
            definitions[name[0]] = TinstStruct{name, name[0], false};
        categories = {{'A', "Visual"}, {'B', "Leakage"}};
    }
    TinstMap definitions;
    TcategoryMap categories;
    Tfilter filter;
};

TEST_F(FilterDialog, ListsCategoriesAndOpCodesInOrder)
{
    TinstructionFilterForm form(nullptr, &filter, &categories, &definitions, true);
    EXPECT_TRUE(filter.includeOpCodeA);
    ASSERT_EQ(27, form.lstBasicCat->count());
    EXPECT_EQ("<All Categories>", form.lstBasicCat->itemText(0));
    EXPECT_EQ("Leakage", form.lstBasicCat->itemText(2));
    EXPECT_EQ("C", form.lstBasicCat->itemText(3)) << "a letter without a description shows the letter";
    EXPECT_EQ(26, form.lstAdvCat->count());
    EXPECT_EQ("<All Op Codes>", form.lstBasicOp->itemText(0));
    EXPECT_EQ("D - Delay", form.lstBasicOp->itemText(1));
    EXPECT_EQ("M - Measure", form.lstAdvOp->item(1)->text());
    EXPECT_EQ((std::vector<char>{'D', 'M', 'P'}), form.opCodeList());
    EXPECT_TRUE(filter.categories.empty()) << "an untouched dialog selects nothing";
    EXPECT_TRUE(filter.opCodes.empty());
    EXPECT_EQ(form.TabSheet1, form.filterSelect->currentWidget());
}

TEST_F(FilterDialog, BasicChoicesReplaceTheSelections)
{
    TinstructionFilterForm form(nullptr, &filter, &categories, &definitions, false);
    form.lstBasicCat->setCurrentIndex(0);
    emit form.lstBasicCat->activated(0);
    EXPECT_EQ(26u, filter.categories.size()) << "<All Categories> names every letter";
    form.lstBasicCat->setCurrentIndex(2);
    emit form.lstBasicCat->activated(2);
    EXPECT_EQ((std::vector<char>{'B'}), filter.categories);
    form.lstBasicOp->setCurrentIndex(3);
    emit form.lstBasicOp->activated(3);
    EXPECT_EQ((std::vector<char>{'P'}), filter.opCodes);
    form.lstBasicOp->setCurrentIndex(0);
    emit form.lstBasicOp->activated(0);
    EXPECT_EQ((std::vector<char>{'D', 'M', 'P'}), filter.opCodes);
}

TEST_F(FilterDialog, AdvancedTicksAndPageSwitches)
{
    TinstructionFilterForm form(nullptr, &filter, &categories, &definitions, false);
    form.lstBasicCat->setCurrentIndex(1);
    emit form.lstBasicCat->activated(1);
    form.filterSelect->setCurrentWidget(form.TabSheet2);
    EXPECT_TRUE(filter.categories.empty()) << "nothing ticked: no category selection";
    form.lstAdvCat->item(3)->setCheckState(Qt::Checked);
    form.lstAdvCat->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ((std::vector<char>{'B', 'D'}), filter.categories);
    form.lstAdvOp->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ((std::vector<char>{'P'}), filter.opCodes);
    form.btnSelectAllOp->click();
    EXPECT_EQ((std::vector<char>{'D', 'M', 'P'}), filter.opCodes);
    EXPECT_EQ(Qt::Checked, form.lstAdvOp->item(0)->checkState());
    form.btnSelectAllCat->click();
    EXPECT_EQ(26u, filter.categories.size());

    form.filterSelect->setCurrentWidget(form.TabSheet1);
    EXPECT_EQ((std::vector<char>{'A'}), filter.categories) << "back on the basic page its lists rule again";
    EXPECT_EQ((std::vector<char>{'D', 'M', 'P'}), filter.opCodes);
}

TEST_F(FilterDialog, MissingDefinitionsEndConstruction)
{
    try {
        TinstructionFilterForm form(nullptr, &filter, &categories, nullptr, false);
        FAIL() << "constructed without definitions";
    } catch (const std::exception &e) {
        EXPECT_STREQ("Invalid Instruction Name List", e.what());
    }
}

// ---- delete check ----------------------------------------------------------------------------------

class DeleteCheck : public EditorTest {};

TEST_F(DeleteCheck, FindsEverySequenceOnceAndSkipsUnreadableFiles)
{
    TautosequenceFile file;
    std::vector<std::string> found;
    EXPECT_TRUE(findSequencesUsingInstruction(file, 3, path("Data/inspection.asq").c_str(), found));
    EXPECT_EQ((std::vector<std::string>{"INSPECTION 3 - MAIN UNIT"}), found);
    found.clear();
    EXPECT_FALSE(findSequencesUsingInstruction(file, 3, path("Data/usertester2.asq").c_str(), found));
    EXPECT_FALSE(findSequencesUsingInstruction(file, 1, path("Data/absent.asq").c_str(), found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(findSequencesUsingInstruction(file, 1, path("Data/usertester1.asq").c_str(), found));
    EXPECT_EQ((std::vector<std::string>{"SEQUENCE 2 - "}), found);
}

// Every stored word counts, also those past what a read of the file keeps of a record.
TEST_F(DeleteCheck, FindsAStepAnywhereInALongRecord)
{
    TautosequenceFile written;
    written.records.resize(2);
    std::strcpy(written.records[0].title1, "SHORT");
    written.records[0].steps = {4, 0};
    std::strcpy(written.records[1].title1, "LONG");
    written.records[1].steps.assign(300, 1);
    written.records[1].steps[250] = 777;
    ASSERT_EQ(0, written.write(path("Data/long.asq")));

    TautosequenceFile file;
    std::vector<std::string> found;
    EXPECT_TRUE(findSequencesUsingInstruction(file, 777, path("Data/long.asq").c_str(), found));
    EXPECT_EQ((std::vector<std::string>{"LONG - "}), found);
}

TEST_F(DeleteCheck, UnusedInstructionShowsAnEmptyListAndNoIsTheDefault)
{
    kvtest::ModalScript modal;
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) {
        auto &form = static_cast<TdeleteInstructionFrm &>(d);
        EXPECT_EQ("", form.affectedSequences->toPlainText());
        EXPECT_TRUE(form.btnNo->hasFocus() || form.focusWidget() == form.btnNo);
        EXPECT_TRUE(form.btnNo->isDefault()) << "Enter answers No";
        form.btnNo->click();
    });
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) { static_cast<TdeleteInstructionFrm &>(d).btnYes->click(); });
    EXPECT_FALSE(confirmInstructionDelete(900));
    EXPECT_TRUE(confirmInstructionDelete(900));
}

TEST_F(DeleteCheck, WithoutAutosequenceFilesSaysSo)
{
    for (const char *file : {"inspection.asq", "usertester1.asq", "usertester2.asq", "testProc.asq"})
        std::remove(path(std::string("Data/") + file).c_str());
    kvtest::ModalScript modal;
    modal.expect("TdeleteInstructionFrm", [](QDialog &d) {
        auto &form = static_cast<TdeleteInstructionFrm &>(d);
        EXPECT_EQ("No Autosequences Found!", form.affectedSequences->toPlainText());
        form.btnYes->click();
    });
    EXPECT_TRUE(confirmInstructionDelete(3));
}

// ---- usable as laid out ----------------------------------------------------------------------------

class Layout : public EditorTest {};

TEST_F(Layout, EveryDialogShowsItsControlsWhole)
{
    auto editor = std::make_unique<TinstructionEditorForm>(nullptr, &table, &host, false);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor));
    editor->btnEditInst->click();
    for (int position = 0; position < editor->lstOp->count(); ++position) {
        editor->lstOp->setCurrentIndex(position);
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*editor))
            << "editing with the panel of " << editor->lstOp->currentText().toStdString();
    }
    editor->btnCancel->click();

    TcategoryMap categories = editor->categoryMap();
    TcategoryEditorForm categoryEditor(&categories, '@', false);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(categoryEditor));

    Tfilter filter;
    TinstructionFilterForm filterForm(nullptr, &filter, &categories, &editor->opCodeNames(), false);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(filterForm));
    filterForm.filterSelect->setCurrentWidget(filterForm.TabSheet2);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(filterForm));

    TdeleteInstructionFrm deleteForm;
    deleteForm.addLine("Inspection Autosequences - ");
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(deleteForm));
}

} // namespace
