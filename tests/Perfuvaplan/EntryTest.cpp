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
#include "Components/kvcomp/TkvStringGrid.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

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

TEST_F(HostedTest, AnEditedAutosequenceShowsInTheListAndIsSavedByReturn)
{
    installPlugin("Perfuvaplan");
    writeFile("Data/perfuva.asq", bytesOf(numberedRecords()));
    std::vector<TPerInstr> tests;
    for (int n = 0; n < 50; ++n)
        tests.push_back(perfuvaTest(n % 4, 1));
    writeFile("Data/pfv.dat", perfuvaTable(tests));
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
    ASSERT_NE(nullptr, frame);
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    list->setCurrentRow(4);

    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TPerfuvaAutoseqEditor", [](QDialog &dialog) {
            auto &editor = static_cast<TPerfuvaAutoseqEditor &>(dialog);
            EXPECT_EQ("Perfuva Autosequence Editor - Autosequence No. 5", editor.windowTitle().toStdString());
            editor.txtTitle1->setText("EDITED");
            editor.sgInstr->deselectAll();
            editor.sgInstr->selectRow(3);
            editor.tbAddTestClick();
            editor.btnOKClick();
        });
        kvtest::child<QToolButton>(*frame, "tbEditAutoSeq")->click();
    }
    EXPECT_EQ("5. EDITED - PART 5", list->item(4)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    // The table editor from the frame: test 1 becomes a Volume test.
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TPerfuvaTableEditor", [](QDialog &dialog) {
            auto &editor = static_cast<TPerfuvaTableEditor &>(dialog);
            editor.tbEditClick();
            editor.cbTestType->setCurrentIndex(TPerInstr::Volume);
            editor.cbTestTypeChange();
            editor.btnApplyClick();
            editor.btnOKClick();
        });
        kvtest::child<QToolButton>(*frame, "tbEditTable")->click();
    }
    EXPECT_EQ('V', readFile("Data/pfv.dat")[220 + 46]);

    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    std::vector<TPerAutoSeq> expected = numberedRecords();
    expected[4] = record("EDITED", "PART 5", {5, 2}, 5 % 6 + 1);
    EXPECT_EQ(bytesOf(expected), readFile("Data/perfuva.asq"));
}
