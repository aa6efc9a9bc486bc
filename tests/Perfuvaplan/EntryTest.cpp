// The built module Plugins/Perfuvaplan.so: its seven exports, loaded with dlopen as the host does,
// and the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace perfuvatest;

namespace {

constexpr char ButtonCaption[] = "Perfuva\nAutosequence\nEditor";

} // namespace

TEST_F(PerfuvaTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    kvtest::PluginModule module("Perfuvaplan");
    ASSERT_EQ("", module.error());
    kvtest::expectPluginEntries(module, "Perfuvaplan", ButtonCaption, hostInfo, hostPaths);
    writeRecords(numberedRecords());
    {
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(12, kvtest::child<QListWidget>(*frame, "lstAutoSeq")->count());
    }
    EXPECT_EQ(0, module.pshutdown());
}

class HostedTest : public kvtest::PluginHostTest {};

TEST_F(HostedTest, TheHostShowsTwelveRowsAndAsksBeforeDroppingEdits)
{
    installPlugin("Perfuvaplan");
    writeFile("Data/perfuva.asq", bytesOf(numberedRecords()));
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("PerfuvaplanFrame", frame->objectName());
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    ASSERT_EQ(12, list->count());
    EXPECT_EQ("3. SEQ 3 - PART 3", list->item(2)->text().toStdString());

    auto &perfuva = static_cast<TTesterAutoseqFrame &>(*frame);
    list->setCurrentRow(2);
    perfuva.tbCopyClick();
    list->setCurrentRow(9);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Are you sure you want to overwrite autosequence #10\nwith the contents from the clipboard?",
                     "Copy Autosequence?", kv::MB_ICONQUESTION, kv::IDYES);
        boxes.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                     "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        perfuva.tbPasteClick();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());

    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_TRUE(window->frmHome->isVisible());
    std::vector<TPerAutoSeq> expected = numberedRecords();
    expected[9] = expected[2];
    EXPECT_EQ(bytesOf(expected), readFile("Data/perfuva.asq"));
    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
}
