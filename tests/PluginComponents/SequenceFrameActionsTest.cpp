// The Print, Upload and Download actions the sequence editors' frames share: which printer runs for
// each answer of "Print Sequence", and the boxes of a failed print and of a transfer that threw.

#include "Platform/MessageBox.h"
#include "PluginComponents/SequenceFrameActions.h"
#include "PluginComponents/TPrintSequence.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

enum class Answer { Current, All, Cancel };

struct PrintCase {
    Answer answer;
    int result;             // of the printer that runs
    std::string printed;    // "current", "all" or ""
    std::string box;        // "" when none
};

class PrintChoiceTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintChoiceTest, TheAnswerChoosesThePrinterAndAFailureSaysSo)
{
    const PrintCase c = GetParam();
    kvtest::ModalScript dialogs;
    dialogs.expect("TPrintSequence", [&c](QDialog &d) {
        auto &form = dynamic_cast<TPrintSequence &>(d);
        if (c.answer == Answer::Cancel) {
            form.btnCancel->click();
            return;
        }
        (c.answer == Answer::All ? form.radAll : form.radCurrent)->click();
        form.btnOK->click();
    });
    kvtest::MessageBoxScript boxes;
    if (!c.box.empty())
        boxes.expect(c.box, "Error", kv::MB_ICONSTOP);
    std::string printed;
    printChosenSequences(
        nullptr,
        [&] {
            printed += "current";
            return c.result;
        },
        [&] {
            printed += "all";
            return c.result;
        });
    EXPECT_EQ(printed, c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrintChoiceTest,
    ::testing::Values(PrintCase{Answer::Current, 0, "current", ""},
                      PrintCase{Answer::Current, 1, "current", "Error Printing Autosequence.  Printing Cancelled"},
                      PrintCase{Answer::All, 0, "all", ""},
                      PrintCase{Answer::All, -1, "all", "Error Printing Autosequences.  Printing Cancelled"},
                      PrintCase{Answer::Cancel, 1, "", ""}));

// A transfer that stops on its own (no port, cancelled, the analyzer silent) has told the user why:
// the frame adds no box to it and does not take it as completed; a completed one shows nothing.
TEST(SequenceTransferTest, AFailedTransferShowsOnlyItsOwnBoxAndACompletedOneNone)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    EXPECT_FALSE(runSequenceTransfer([] {
        kv::messageBox("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_OK | kv::MB_ICONSTOP);
        return false;
    }));
    boxes.verify();
    EXPECT_TRUE(runSequenceTransfer([] { return true; }));
    EXPECT_EQ(1u, boxes.shown().size()) << "a completed transfer shows no box";
}

TEST(SequenceTransferTest, ATransferThatThrowsEndsInTheInternalErrorBox)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect("An internal error occurred that prevented the download operation.\nPlease try to download "
                 "again.\n\nIf this error persists, please contact the system vendor.",
                 "Error", kv::MB_ICONSTOP);
    EXPECT_FALSE(runSequenceTransfer([]() -> bool { throw std::invalid_argument("an address octet is not a number"); }));
}

} // namespace
