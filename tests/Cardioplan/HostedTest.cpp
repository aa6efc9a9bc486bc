// The built module Plugins/Cardioplan.so in the real host program: its exports, its frame behind the
// home-screen button, and the host's unsaved-data question.

#include "Host/HostRecords.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/Cardioplan/CardioplanFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The caption keeps its line break. The same string is the caption the exports must report and the
// key showPlugin uses to find the home-screen button.
const char *const Caption = "ECG AutoSeq.\nEditor";

TEST(CardioplanModule, ExportsTheSevenEntries)
{
    kvtest::PluginModule module("Cardioplan");
    ASSERT_EQ("", module.error());
    _hostInfoStruct info{};
    _hostPathStruct paths{};
    kvtest::expectPluginEntries(module, "ECG AutoSequence Editor", Caption, info, paths);
    EXPECT_EQ(module.pshutdown(), 0);
}

class CardioplanHostedTest : public kvtest::PluginHostTest {};

TEST_F(CardioplanHostedTest, TheHostShowsTheFrameAndAsksBeforeDroppingEdits)
{
    installPlugin("Cardioplan");
    kvtest::MessageBoxScript boxes;
    // Each expectation is queued before the call that raises its box. The verify call after
    // showPlugin then checks that both boxes came.
    boxes.expect(cardioplantest::RestoreFailed, cardioplantest::FileCaption, kv::MB_ICONSTOP); // at start-up
    startHost();
    boxes.expect(cardioplantest::RestoreFailed, cardioplantest::FileCaption, kv::MB_ICONSTOP); // and when shown
    QPointer<Tkv480Frame> frame = showPlugin(Caption);
    ASSERT_NE(frame, nullptr);
    boxes.verify();
    auto *list = kvtest::child<QComboBox>(*frame, "sequenceSelector");
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->itemText(5), "06 - (unused) - ");

    // Selecting a waveform row and pressing Add changes the current sequence, and the frame
    // reports that through hostInfo.dataNotSaved.
    kvtest::child<QListWidget>(*frame, "waveformList")->setCurrentRow(17);
    kvtest::child<QPushButton>(*frame, "btnAdd")->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    // Answering IDNO to the host's question cancels the close, so the window stays visible.
    boxes.expect("There is data that has not been saved.\nAre you sure you want to close the program?", "Confirm",
                 kv::MB_ICONQUESTION, kv::IDNO);
    window->close();
    EXPECT_TRUE(window->isVisible());

    // Exit clears the unsaved flag and writes the data file. The file's 532 bytes are a 4-byte
    // version word and six 88-byte records, and after that the second close goes through without a
    // question.
    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    EXPECT_EQ(readFile("Data/ecgas.dat").size(), 532u);
    EXPECT_TRUE(window->frmHome->isVisible());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
