// "Edit Title" and editTitle on a record's two title lines.

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "tests/support/ModalScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using kvtest::ModalScript;

// Two buffers the size of a record's title fields; a memcmp over the struct compares both lines at
// once.
struct Titles {
    char line1[SafetyTitleSize];
    char line2[SafetyTitleSize];
};

// The default record's titles: "(unused)" padded with blanks, and an all-blank second line, each
// ending in a NUL.
Titles unused()
{
    _SAFETY_AUTO record;
    setSafetyAutoDefault(&record);
    Titles t;
    std::memcpy(t.line1, record.title1, sizeof t.line1);
    std::memcpy(t.line2, record.title2, sizeof t.line2);
    return t;
}

TFrmSafetyTitleEditor &editor(QDialog &d)
{
    // A reference dynamic_cast throws std::bad_cast if the dialog shown is not the title editor.
    return dynamic_cast<TFrmSafetyTitleEditor &>(d);
}

TEST(TitleEditor, ConfirmingUnchangedStoresTheLinesInCapitals)
{
    Titles t = unused();
    ModalScript script;
    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Edit Title");
        EXPECT_EQ(editor(d).line1Title->text(), "(unused)");
        EXPECT_EQ(editor(d).line2Title->text(), "");
        // Twenty characters: the field's 21 bytes less the NUL.
        EXPECT_EQ(editor(d).line1Title->maxLength(), 20);
        editor(d).btnOK->click();
    });
    ASSERT_TRUE(editTitle(t.line1, t.line2, sizeof t.line1, sizeof t.line2));
    // OK stores the shown text in capitals, filled with blanks to 20 characters, with the NUL in
    // byte 20.
    EXPECT_EQ(std::string(t.line1, 21), std::string("(UNUSED)") + std::string(12, ' ') + '\0');
    EXPECT_EQ(std::string(t.line2, 21), std::string(20, ' ') + '\0');
}

TEST(TitleEditor, TypedLinesAreFilledWithBlanks)
{
    Titles t = unused();
    ModalScript script;
    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        QLineEdit *line1 = editor(d).line1Title;
        line1->clear();
        line1->setFocus();
        QTest::keyClicks(line1, "pump 3");
        editor(d).line2Title->clear();
        editor(d).btnOK->click();
    });
    ASSERT_TRUE(editTitle(t.line1, t.line2, sizeof t.line1, sizeof t.line2));
    EXPECT_EQ(std::string(t.line1, 21), std::string("PUMP 3") + std::string(14, ' ') + '\0');
    EXPECT_EQ(std::string(t.line2, 21), std::string(20, ' ') + '\0');
}

TEST(TitleEditor, CancelLeavesTheBuffersAndTheCloseBoxStores)
{
    Titles t = unused();
    const Titles before = t;
    ModalScript script;
    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        editor(d).line1Title->setText("changed");
        editor(d).btnCancel->click();
    });
    EXPECT_FALSE(editTitle(t.line1, t.line2, sizeof t.line1, sizeof t.line2));
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);

    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        editor(d).line2Title->setText("ward b");
        d.close();
    });
    EXPECT_TRUE(editTitle(t.line1, t.line2, sizeof t.line1, sizeof t.line2));
    EXPECT_EQ(std::string(t.line2, 21), std::string("WARD B") + std::string(14, ' ') + '\0');
}

TEST(TitleEditor, EnterMovesOnInLineOneAndConfirmsInLineTwo)
{
    Titles t = unused();
    ModalScript script;
    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        QLineEdit *line1 = editor(d).line1Title;
        line1->setFocus();
        QTest::keyClick(line1, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter in line 1 closed the dialog";
        EXPECT_EQ(d.focusWidget(), editor(d).line2Title);
        QTest::keyClicks(editor(d).line2Title, "bed 12");
        QTest::keyClick(editor(d).line2Title, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_TRUE(editTitle(t.line1, t.line2, sizeof t.line1, sizeof t.line2));
    EXPECT_EQ(std::string(t.line2, 21), std::string("BED 12") + std::string(14, ' ') + '\0');
}

TEST(TitleEditor, BadBuffersShowNothing)
{
    Titles t = unused();
    const Titles before = t;
    // A null line, or a size of 1 or 0, which leaves no room for a character and its NUL, is
    // refused with false, and both lines stay as they were.
    EXPECT_FALSE(editTitle(nullptr, t.line2, 21, 21));
    EXPECT_FALSE(editTitle(t.line1, nullptr, 21, 21));
    EXPECT_FALSE(editTitle(t.line1, t.line2, 1, 21));
    EXPECT_FALSE(editTitle(t.line1, t.line2, 21, 0));
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);

    // A line without its NUL is shown up to its field's end and no further; short buffers keep
    // their last byte for the NUL.
    std::memset(t.line1, 'Q', sizeof t.line1);
    ModalScript script;
    script.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        EXPECT_EQ(editor(d).line1Title->text(), QString(20, 'Q'));
        editor(d).btnOK->click();
    });
    char shortLine[5];
    std::memset(shortLine, 'x', sizeof shortLine);
    ASSERT_TRUE(editTitle(t.line1, shortLine, sizeof t.line1, sizeof shortLine));
    // The five-byte line, all 'x' and without a NUL, is stored as "XXXX" with the NUL in its last
    // byte and no blanks, since no room is left for them.
    EXPECT_EQ(std::string(shortLine, 5), std::string("XXXX\0", 5));
}

} // namespace
