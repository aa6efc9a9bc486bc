// The title editor and the duplicate-waveform question, and the usability of every form.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "Plugins/Cardioplan/TfrmDuplicateWave.h"
#include "Plugins/Cardioplan/TfrmTitleEdit.h"
#include "PluginComponents/TPrintSequence.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Usability.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

using namespace cardioplantest;
using cardioplan::editTitle;

namespace {

struct Titles {
    char line1[19];
    char line2[19];
};

Titles titles(const char *line1, const char *line2)
{
    Titles t;
    std::memcpy(t.line1, line1, 19);
    std::memcpy(t.line2, line2, 19);
    return t;
}

std::string field(const char (&f)[19])
{
    return std::string(f, 19);
}

TEST(TfrmTitleEdit, TypedLinesAreStoredUpperCaseAndBlankPadded)
{
    struct Case {
        const char *typed1;
        const char *typed2;
        std::string stored1;
        std::string stored2;
    };
    const Case cases[] = {
        {"abc", "", std::string("ABC") + std::string(15, ' ') + '\0', std::string(18, ' ') + '\0'},
        {"pacer \xe9t\xe9", "ward 4", std::string("PACER \xc9T\xc9") + std::string(9, ' ') + '\0',
         std::string("WARD 4") + std::string(12, ' ') + '\0'},
        {"ABCDEFGHIJKLMNOPQR", "x", std::string("ABCDEFGHIJKLMNOPQR") + '\0', std::string("X") + std::string(17, ' ') + '\0'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed1);
        Titles t = titles("OLD LINE ONE      ", "OLD LINE TWO      ");
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmTitleEdit", [&c](QDialog &d) {
            auto &editor = dynamic_cast<TfrmTitleEdit &>(d);
            EXPECT_EQ(editor.windowTitle(), "Edit Title");
            EXPECT_EQ(editor.line1Title->maxLength(), 18);
            editor.line1Title->setText(QString::fromLatin1(c.typed1));
            editor.line2Title->setText(QString::fromLatin1(c.typed2));
            editor.btnOK->click();
        });
        ASSERT_TRUE(editTitle(t.line1, t.line2, 19, 19));
        EXPECT_EQ(field(t.line1), c.stored1);
        EXPECT_EQ(field(t.line2), c.stored2);
    }
}

TEST(TfrmTitleEdit, CancelAndBadArgumentsLeaveTheFieldsAlone)
{
    Titles t = titles("KEEP ME           ", std::string("\x01\x02 AND ME\t         ", 19).c_str());
    const Titles before = t;
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmTitleEdit", [](QDialog &d) {
        auto &editor = dynamic_cast<TfrmTitleEdit &>(d);
        EXPECT_EQ(editor.line1Title->text(), "KEEP ME");
        EXPECT_EQ(editor.line2Title->text(), " AND ME") << "control characters and trailing blanks gone";
        editor.line1Title->setText("changed");
        editor.btnCancel->click();
    });
    EXPECT_FALSE(editTitle(t.line1, t.line2, 19, 19));
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    EXPECT_FALSE(editTitle(nullptr, t.line2, 19, 19));
    EXPECT_FALSE(editTitle(t.line1, t.line2, 1, 19));
    EXPECT_FALSE(editTitle(t.line1, t.line2, 19, 0));
}

TEST(TfrmTitleEdit, EnterMovesOnThenActsAsOK)
{
    Titles t = titles("(unused)          ", "                  ");
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmTitleEdit", [](QDialog &d) {
        auto &editor = dynamic_cast<TfrmTitleEdit &>(d);
        editor.line1Title->setFocus();
        editor.line1Title->selectAll();
        QTest::keyClicks(editor.line1Title, "ecg");
        QTest::keyClick(editor.line1Title, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), editor.line2Title);
        QTest::keyClicks(editor.line2Title, "two");
        QTest::keyClick(editor.line2Title, Qt::Key_Return);
    });
    ASSERT_TRUE(editTitle(t.line1, t.line2, 19, 19));
    EXPECT_EQ(std::string(t.line1), "ECG               ");
    EXPECT_EQ(std::string(t.line2), "TWO               ");
}

TEST(TfrmDuplicateWave, TextsAndAnswers)
{
    TfrmDuplicateWave question(nullptr);
    EXPECT_EQ(question.windowTitle(), "Duplicate Test");
    EXPECT_EQ(question.Label1->text(), "The waveform you are about to add");
    EXPECT_EQ(question.Label2->text(), "is identical to a waveform already in");
    EXPECT_EQ(question.Label3->text(), "the sequence.  Are you sure you ");
    EXPECT_EQ(question.Label4->text(), "would like to add it?");
    EXPECT_EQ(question.e->text(), "Yes");
    EXPECT_EQ(question.btnNo->text(), "No");
    EXPECT_EQ(question.chkHide->text(), "Don't Show This Dialog Again");
    EXPECT_FALSE(question.answer);
    EXPECT_FALSE(question.chkHide->isChecked());

    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmDuplicateWave", [](QDialog &d) {
        auto &q = dynamic_cast<TfrmDuplicateWave &>(d);
        EXPECT_EQ(q.focusWidget(), q.btnNo);
        QTest::keyClick(&q, Qt::Key_Return); // the focused No
    });
    kv::showModal(question);
    EXPECT_FALSE(question.answer);
    dialogs.expect("TfrmDuplicateWave", [](QDialog &d) { dynamic_cast<TfrmDuplicateWave &>(d).e->click(); });
    kv::showModal(question);
    EXPECT_TRUE(question.answer);
}

TEST_F(FrameTest, TheFrameAndItsDialogsAreUsable)
{
    installFile(sampleRecords());
    build();
    frame->resize(792, 546);
    std::string problems;
    const auto check = [&problems](const QWidget &w) {
        for (const std::string &p : kvtest::usabilityProblems(w))
            problems += p + "\n";
    };
    check(*frame);
    TfrmTitleEdit editor(nullptr, "WARD 4", "WWWWWWWWWWWWWWWWWW");
    check(editor);
    TfrmDuplicateWave question(nullptr);
    check(question);
    int choice = 0;
    TPrintSequence form(nullptr, &choice);
    check(form);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(frame->btnUpload->text(), "Upload\nTo KV480");
    EXPECT_EQ(frame->btnExit->text(), "Return To\nMain Window");
    EXPECT_FALSE(frame->btnRestore->isVisible());
    EXPECT_FALSE(frame->btnBackup->isVisible());
    EXPECT_EQ(frame->btnAdd->text(), "Add ");
    EXPECT_EQ(frame->lblHint->text().split('\n').size(), 7);
}

} // namespace
