// What the frames that hold the instruction table do alike when a button opens an editor: the
// instruction table editor with the save after it, the report of an edit that threw, and the
// question before an entry is cleared.

#include "INSTR/FrameEdits.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "tests/INSTR/editor/EditorFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <stdexcept>

using editortest::EditorTest;

namespace {

TEST_F(EditorTest, TheInstructionTableEditorIsSavedOnceItHasClosed)
{
    int saves = 0;
    kvtest::ModalScript dialogs;
    dialogs.expect("TinstructionEditorForm", [&saves, this](QDialog &d) {
        EXPECT_EQ(0, saves);
        table[4].set('A', 'K', "Added");
        d.done(kv::mrOk);
    });
    editInstructionTable(table, &host, true, [&] {
        ++saves;
        EXPECT_EQ("Added", editortest::entryText(table[4])) << "the editor works on the frame's table";
    });
    EXPECT_EQ(1, saves);
}

TEST(FrameEditTest, AnEditThatThrowsEndsInTheClassLibrarysReport)
{
    EXPECT_TRUE(runFrameEdit([] {}));
    kvtest::MessageBoxScript boxes;
    boxes.expect("the editor could not be opened", "KV480pc", kv::MB_ICONSTOP);
    EXPECT_FALSE(runFrameEdit([] { throw std::runtime_error("the editor could not be opened"); }));
}

TEST(FrameEditTest, OnlyYesClears)
{
    for (const auto &[answer, clears] : {std::pair{kv::IDYES, true}, std::pair{kv::IDNO, false}}) {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Clear it?", "Confirm", kv::MB_ICONQUESTION, answer);
        EXPECT_EQ(clears, confirmClear("Clear it?"));
    }
}

} // namespace
