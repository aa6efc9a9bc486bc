#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using kvtest::MessageBoxScript;

TEST(MessageBoxScriptTest, AnswersExpectedBoxesInOrder)
{
    MessageBoxScript script;
    script.expect("Close?", "Confirm", kv::MB_ICONQUESTION, kv::IDNO).expect("Done.\r\n", "Info", 0);
    EXPECT_EQ(kv::IDNO, kv::messageBox("Close?", "Confirm", kv::MB_YESNO | kv::MB_ICONQUESTION));
    EXPECT_EQ(kv::IDOK, kv::messageBox("Done.\r\n", "Info", kv::MB_OK | kv::MB_TASKMODAL));
    EXPECT_TRUE(script.complete());
}

TEST(MessageBoxScriptTest, EachFailureModeFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript script;
            kv::messageBox("surprise", "c", kv::MB_OK);
        },
        "unexpected message box");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript script;
            script.expect("a", "c", 0);
        },
        "never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript script;
            script.expect("a", "c", 0);
            kv::messageBox("b", "c", kv::MB_OK);
        },
        "message box 1");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript script;
            script.expect("a", "c", 0);
            kv::messageBox("a", "other", kv::MB_OK);
        },
        "message box 1");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript script;
            script.expect("a", "c", kv::MB_ICONSTOP);
            kv::messageBox("a", "c", kv::MB_ICONEXCLAMATION);
        },
        "message box 1");
    EXPECT_NONFATAL_FAILURE(kv::messageBox("no script", "c", kv::MB_OK), "without a script");
}

TEST(MessageBoxScriptTest, DisplayTextTurnsCarriageReturnsIntoLineBreaks)
{
    EXPECT_EQ("a\n\nb\nc", kv::displayText("a\r\rb\r\nc"));
}

TEST(ModalScriptTest, RunsTheDialogForRealAndGivesItsResult)
{
    QDialog dialog;
    auto *ok = new QPushButton("OK", &dialog);
    ok->setObjectName("btnOK");
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { dialog.done(kv::mrOk); });
    kvtest::ModalScript script;
    script.expect("QDialog", [](QDialog &d) { kvtest::child<QPushButton>(d, "btnOK")->click(); });
    EXPECT_EQ(kv::mrOk, kv::showModal(dialog));
    EXPECT_EQ((std::vector<std::string>{"QDialog"}), script.shown());
}

TEST(ModalScriptTest, RejectGivesCancelAndUnexpectedDialogsFail)
{
    QDialog dialog;
    {
        kvtest::ModalScript script;
        script.expect("QDialog", [](QDialog &d) { d.reject(); });
        EXPECT_EQ(kv::mrCancel, kv::showModal(dialog));
    }
    EXPECT_NONFATAL_FAILURE(kv::showModal(dialog), "modal dialog without a script");
    EXPECT_NONFATAL_FAILURE(
        {
            kvtest::ModalScript script;
            script.expect("QDialog");
        },
        "never shown");
}

} // namespace
