// The equipment record editor: moving through the grid's rows, storing, the procedure list with its
// search and sort, and its settings.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/AnsiText.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/TfrmEqRecEditor.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace assetbooktest;

namespace {

// Each test starts from four titled procedures and three records: A uses procedure 2, B uses 3,
// and C uses 1, which has no title. A frame is built over them, and tests reach the editor only
// through open().
class Editor : public AssetbookTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The procedure and list files are then written before
        // makeFrame, so the frame is built over exactly these records and titles.
        AssetbookTest::SetUp();
        // Procedure 1 is unused; the others carry titles.
        writeTestProcs({{2, "Electrical safety"}, {3, "apple check"}, {4, "Apple Check"}, {5, "battery"}});
        // The second argument of record() is the procedure number. C's procedure 1 has no title,
        // which the editor shows as "1 - (UNUSED)".
        writeList({record({"A", "first"}, 2), record({"B", "second"}, 3), record({"C", "third"}, 1)});
        frame = makeFrame();
    }
    void TearDown() override
    {
        // The frame is released before the base fixture tears down. That way its unloading, which
        // can write the list as FrameTest shows, happens first.
        frame.reset();
        AssetbookTest::TearDown();
    }
    // gridRow counts from 1, as the frame's grid does. open(2) sets grid row 2, gives the editor
    // the frame's records, titles and rowIndex, and then goes to record rowIndex[1]. With no
    // search or sort that is record 1, "B", shown as "Equipment Record #2".
    std::unique_ptr<TfrmEqRecEditor> open(int gridRow)
    {
        frame->setCurrentGridRow(gridRow);
        auto editor = std::make_unique<TfrmEqRecEditor>(frame.get(), *frame, frame->records, frame->testProcTitles,
                                                        frame->rowIndex);
        // rowIndex counts from 0, so grid row n maps to rowIndex[n - 1].
        editor->gotoRecord(static_cast<int>(frame->rowIndex[static_cast<std::size_t>(gridRow - 1)]));
        return editor;
    }
    // Returns the procedure numbers in the list's first column, from top to bottom, so that order
    // and filtering can be compared as integers.
    static std::vector<int> listed(const TfrmEqRecEditor &editor)
    {
        std::vector<int> numbers;
        for (int row = 0; row < editor.lstTestProc->rowCount(); ++row)
            numbers.push_back(editor.lstTestProc->item(row, 0)->text().toInt());
        return numbers;
    }
    // Returns the chosen-procedure label's text, in the form "number - title".
    static std::string chosen(const TfrmEqRecEditor &editor) { return kv::toAnsi(editor.txtTestProcedure->text()); }

    std::unique_ptr<TAssetbookFrame> frame;
};

} // namespace

// The description is stored with its spaces trimmed when Previous leaves record B. B keeps
// procedure 3 because no list row was clicked.
TEST_F(Editor, PreviousAndNextStoreTheTextsOfTheRecordLeft)
{
    auto editor = open(2);
    EXPECT_EQ("Equipment Record #2", editor->lblEquipRecDetails->text().toStdString());
    EXPECT_EQ("B", editor->txtControlNum->text().toStdString());
    // Spaces on both sides show that storing trims both ends.
    editor->txtDescription->setPlainText("  edited  ");
    editor->btnPrevClick();
    EXPECT_STREQ("edited", frame->records[1].field(1)) << "stored trimmed";
    EXPECT_EQ(3, frame->records[1].testProcedure());
    EXPECT_EQ("A", editor->txtControlNum->text().toStdString());
    editor->btnPrevClick();
    EXPECT_EQ("A", editor->txtControlNum->text().toStdString()) << "nothing before the first row";
    // The frame's current grid row follows the editor, and it stays at 1 when Previous has nowhere
    // to go.
    EXPECT_EQ(1, frame->currentGridRow());
    editor->btnNextClick();
    editor->btnNextClick();
    EXPECT_EQ("C", editor->txtControlNum->text().toStdString());
    editor->btnNextClick();
    EXPECT_EQ("C", editor->txtControlNum->text().toStdString()) << "nothing after the last row";
    // This text goes into field 3 of record C, the shown record. Cancel discards it, while the
    // description that Previous stored on record B stays.
    editor->txtModel->setText("typed");
    editor->btnCancelClick();
    EXPECT_EQ(1, editor->editCancelled);
    EXPECT_STREQ("", frame->records[2].field(3)) << "Cancel drops what the shown record was given";
    EXPECT_STREQ("edited", frame->records[1].field(1)) << "and keeps what Previous stored";
}

TEST_F(Editor, OkTakesTheClickedProcedureOrKeepsTheRecordsOwn)
{
    // Record C's procedure 1 is not in the list, so no row is selected. OK then keeps the record's
    // own number.
    auto editor = open(3); // procedure 1, unused
    EXPECT_EQ("1 - (UNUSED)", chosen(*editor));
    EXPECT_TRUE(editor->lstTestProc->selectedItems().isEmpty());
    editor->btnOkClick();
    EXPECT_EQ(1, frame->records[2].testProcedure());

    // Assigning the new editor destroys the one opened on record C.
    editor = open(1);
    EXPECT_EQ("2 - Electrical safety", chosen(*editor));
    ASSERT_FALSE(editor->lstTestProc->selectedItems().isEmpty());
    // The list's order depends on the sort setting, so procedure 5's row is looked up in procList
    // rather than assumed.
    const int row = static_cast<int>(std::find(editor->procList.begin(), editor->procList.end(), 5)
                                     - editor->procList.begin());
    editor->lstTestProc->selectRow(row);
    editor->lstTestProcClick(row);
    EXPECT_EQ("5 - battery", chosen(*editor));
    EXPECT_EQ(2, frame->records[0].testProcedure()) << "nothing changes before OK";
    editor->btnOkClick();
    EXPECT_EQ(5, frame->records[0].testProcedure());
    // Column 5 of the grid shows the record's procedure number, which is updated once OK stores
    // it.
    EXPECT_EQ("5", gridRow(*frame, 0)[5]);
}

TEST_F(Editor, SearchClearAndSortKeepWhatWasTyped)
{
    auto editor = open(1);
    // With no saved sort, the list is numbers 5, 4, 3 and 2. Procedure 1 has no title and is left
    // out.
    EXPECT_EQ(std::vector<int>({5, 4, 3, 2}), listed(*editor)) << "by number, descending, without settings";
    editor->txtDescription->setPlainText("typed description");
    // Both the surrounding spaces and the capitals are ignored: this matches "apple check" (3) and
    // "Apple Check" (4), which stay in the order 4, 3.
    editor->txtTestProcSearch->setText("  APPLE ");
    editor->btnSearchClick();
    EXPECT_EQ(std::vector<int>({4, 3}), listed(*editor));
    EXPECT_EQ("typed description", editor->txtDescription->toPlainText().toStdString());
    // The chosen label keeps procedure 2 even though its row has been filtered out of the list.
    EXPECT_TRUE(editor->lstTestProc->selectedItems().isEmpty()) << "procedure 2 is not listed";
    EXPECT_EQ("2 - Electrical safety", chosen(*editor));

    editor->txtTestProcSearch->setText("unused");
    editor->btnSearchClick();
    // A search for "unused" also reaches procedures with no title, so the list grows to 496 rows.
    EXPECT_EQ(496u, listed(*editor).size()) << "unused procedures take part in a search";
    editor->txtTestProcSearch->setText("   ");
    editor->btnSearchClick();
    EXPECT_EQ(496u, listed(*editor).size()) << "a blank search changes nothing";

    editor->btnClearSearchClick();
    EXPECT_EQ(std::vector<int>({5, 4, 3, 2}), listed(*editor));
    // Clicking column 1 sorts by title, ignoring case. Procedures 4 and 3 tie and keep their
    // order, followed by "battery" (5) and then "Electrical safety" (2).
    editor->lstTestProcMouseDown(1);
    EXPECT_EQ(std::vector<int>({4, 3, 5, 2}), listed(*editor)) << "titles without case; equal ones keep their order";
    // The second click on the same column reverses the whole order, so the tied 4 and 3 swap as
    // well.
    editor->lstTestProcMouseDown(1);
    EXPECT_EQ(std::vector<int>({2, 5, 3, 4}), listed(*editor)) << "the reverse";
    EXPECT_EQ("typed description", editor->txtDescription->toPlainText().toStdString());
    EXPECT_EQ("Equipment Record #1", editor->lblEquipRecDetails->text().toStdString());
    // Searching and sorting never reset the typed description, so OK stores it into record A.
    editor->btnOkClick();
    EXPECT_STREQ("typed description", frame->records[0].field(1));
}

TEST_F(Editor, MemosStayOnOneLineAndFieldsKeepTheirLengths)
{
    auto editor = open(1);
    editor->txtDescription->setPlainText("");
    editor->txtDescription->setFocus();
    QTest::keyClicks(editor->txtDescription, "ab");
    // Return does not add a line break, so the two halves join into one line.
    QTest::keyClick(editor->txtDescription, Qt::Key_Return);
    QTest::keyClicks(editor->txtDescription, "cd");
    EXPECT_EQ("abcd", editor->txtDescription->toPlainText().toStdString());
    // Eighty characters are cut to 63, the field's limit.
    editor->txtCustom1->setPlainText(QString(80, 'x'));
    EXPECT_EQ(63, editor->txtCustom1->toPlainText().size());
    EXPECT_EQ(17, editor->txtControlNum->maxLength());
    EXPECT_EQ(21, editor->txtManufacturer->maxLength());
    EXPECT_EQ(21, editor->txtModel->maxLength());
    EXPECT_EQ(41, editor->txtTestProcSearch->maxLength());
}

TEST_F(Editor, SettingsOfTheProcedureListAndThePlace)
{
    // A SORTCOL of 5 is past the list's columns. TOP and LEFT give the y and x position, and only
    // the custom field named by FIELD2NAME is renamed.
    kv::TIniFile ini(path("Assetbook.ini"));
    ini.WriteString("EDITGRID", "SORTCOL", "5");
    ini.WriteString("EQEDITOR", "TOP", "40");
    ini.WriteString("EQEDITOR", "LEFT", "60");
    ini.WriteString("CUSTOMFIELDS", "FIELD2NAME", "Room");
    {
        // The block ends the editor's life before the settings file is read back.
        auto editor = open(1);
        EXPECT_EQ(std::vector<int>({2, 3, 4, 5}), listed(*editor)) << "a column outside the list: by number, ascending";
        EXPECT_EQ(QPoint(60, 40), editor->pos());
        EXPECT_EQ("Room", editor->lblCustom2->text().toStdString());
        EXPECT_EQ("Custom 1", editor->lblCustom1->text().toStdString());
        EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
        // Sorting by column 1 and pressing OK should store column 1 and ascending order, along
        // with the list's column width and the editor's size.
        editor->lstTestProcMouseDown(1);
        editor->btnOkClick();
    }
    EXPECT_EQ(1, ini.ReadInteger("EDITGRID", "SORTCOL", -1));
    EXPECT_EQ(1, ini.ReadInteger("EDITGRID", "SORTASC", -1));
    EXPECT_TRUE(ini.ValueExists("EDITGRID", "COL_1_WIDTH"));
    EXPECT_TRUE(ini.ValueExists("EQEDITOR", "HEIGHT"));
    EXPECT_TRUE(ini.ValueExists("EQEDITOR", "WIDTH"));
}

// The chosen procedure's field shows its edges all round, within the margin the list below it keeps,
// so that it does not seem to run on to the dialog's edge.
TEST_F(Editor, TheChosenProcedureFieldIsFramedWithinTheListsMargin)
{
    auto editor = open(2);
    // The editor is shown so that grab() renders the field at its laid-out size.
    editor->show();
    QLabel &field = *editor->txtTestProcedure;
    const QImage image = field.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    // The fill colour is sampled four pixels inside the right edge at mid-height. Each edge pixel
    // must differ from it for that edge to count as drawn.
    const QRgb fill = image.pixel(w - 4, h / 2);
    EXPECT_NE(fill, image.pixel(w - 1, h / 2)) << "no right edge";
    EXPECT_NE(fill, image.pixel(w - 4, h - 1)) << "no bottom edge";
    EXPECT_NE(fill, image.pixel(0, h / 2)) << "no left edge";
    EXPECT_NE(fill, image.pixel(w - 4, 0)) << "no top edge";
    // Both right edges are mapped into the editor's coordinates, so the two widgets are compared
    // in the same frame of reference.
    const QPoint fieldRight = field.mapTo(editor.get(), QPoint(field.width(), 0));
    const QPoint listRight = editor->lstTestProc->mapTo(editor.get(), QPoint(editor->lstTestProc->width(), 0));
    EXPECT_EQ(listRight.x(), fieldRight.x());
}
