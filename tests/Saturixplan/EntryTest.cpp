// The built module Plugins/Saturixplan.so inside the real host program.

#include "tests/Saturixplan/EditorFixture.h"
#include "tests/Saturixplan/SaturixFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QPointer>

using namespace saturixtest;

namespace {

class HostedTest : public kvtest::PluginHostTest {};

} // namespace

TEST_F(HostedTest, TheHostLoadsThePlugInAndShowsTwelveRows)
{
    installPlugin("Saturixplan");
    writeFile("Data/saturix.asq", bytesOf(numberedRecords()));
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Saturix\nAutosequence\nEditor");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("SaturixFrame", frame->objectName());
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    ASSERT_EQ(12, list->count());
    EXPECT_EQ("12. SAT 12 - BED 12", list->item(11)->text().toStdString());
}

TEST_F(HostedTest, TheFrameOpensBothEditorsAndAnEditIsClaimedUntilReturn)
{
    installPlugin("Saturixplan");
    writeFile("Data/saturix.asq", bytesOf(numberedRecords()));
    const std::string table = testTable();
    writeFile("Data/sin.dat", table);
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Saturix\nAutosequence\nEditor");
    ASSERT_NE(nullptr, frame);
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    list->setCurrentRow(1);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TSaturixAutoseqEditor", [](QDialog &editor) {
            EXPECT_EQ("Saturix Autosequence Editor - Autosequence No. 2", editor.windowTitle().toStdString());
            kvtest::child<QRadioButton>(editor, "radManual")->click();
            kvtest::child<QLineEdit>(editor, "txtTitle1")->setText("WARD B");
            kvtest::child<QLineEdit>(editor, "txtTitle2")->setText("");
            auto *tests = kvtest::child<TkvStringGrid>(editor, "sgInstr");
            tests->deselectAll();
            tests->selectRow(5);
            kvtest::child<QToolButton>(editor, "tbAdd")->click();
            kvtest::child<QPushButton>(editor, "btnOK")->click();
        });
        kvtest::child<QToolButton>(*frame, "tbEditAutoSeq")->click();
    }
    EXPECT_EQ("2. WARD B", list->item(1)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TSaturixTableEditor", [](QDialog &editor) {
            EXPECT_EQ("Saturix Test Table Editor", editor.windowTitle().toStdString());
            kvtest::child<QPushButton>(editor, "btnOK")->click();
        });
        kvtest::child<QToolButton>(*frame, "tbEditTestTable")->click();
    }
    EXPECT_EQ(table, readFile("Data/sin.dat")) << "written back unchanged";

    kvtest::child<QPushButton>(*frame, "btnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    Tsatautoseq saved;
    const std::string file = readFile("Data/saturix.asq");
    std::copy_n(file.begin() + 92, 92, saved.bytes.begin());
    EXPECT_TRUE(saved.isManual());
    EXPECT_EQ("WARD B", saved.getTitle1());
    EXPECT_EQ(0x800E + 4, saved.word(2)) << "the added test behind the record's own";
    window->close();
}
