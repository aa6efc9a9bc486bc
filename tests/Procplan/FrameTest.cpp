// The frame: the list and its drawing, Clear, Edit Procedure and the double-click edit with their
// save points, the instruction table button, Help, and the unsaved-data claim.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/TautosequenceFile.h"
#include "Platform/Shell.h"
#include "Platform/UnsavedData.h"
#include "Plugins/Procplan/TsequenceEditor.h"
#include "tests/support/ModalScript.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <cstring>
#include <set>

using namespace procplantest;

namespace {

constexpr char ClearQuestion[] = "Are you sure you want to clear this Test Procedure?\nThis operation cannot be undone.";

class FrameTest : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        installDefinitions();
        writeCompleteDataFolder();
        writeFile("Data/catdes.dat", "A, Safety\r\n");
        TEST_PROCEDURE procedures;
        procedures[0] = procedure("  ISOLATION  ", {1, 2}, 27);
        TTestProc unusedWithSteps = procedure("(UNUSED)", {1});
        procedures[1] = unusedWithSteps;
        procedures[2] = procedure("MAINS", {1});
        writeProcedures(procedures);
        writeTable(tableWith({{0, 'A', 'P', "Visual"}, {1, 'B', 'M', "Volts"}}));
    }

    // The colours an item of the list is drawn in.
    std::set<QRgb> itemColours(TProcplanFrame &frame, int index, bool selected)
    {
        QImage image(300, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter painter(&image);
        frame.lstTPDrawItem(painter, index, QRect(0, 0, 300, 16), selected);
        painter.end();
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    }
};

} // namespace

TEST_F(FrameTest, TheListShowsTitlesAndUnusedProceduresWithTheFirstLineSelected)
{
    auto frame = makeFrame();
    ASSERT_EQ(500, frame->lstTP->count());
    EXPECT_EQ("ISOLATION", frame->lstTP->item(0)->text().toStdString());
    EXPECT_EQ("(UNUSED)", frame->lstTP->item(1)->text().toStdString()) << "a title alone does not make it unused";
    EXPECT_EQ("<unused>", frame->lstTP->item(3)->text().toStdString());
    EXPECT_EQ(0, frame->lstTP->currentRow());
    EXPECT_EQ(QSize(792, 546), frame->size());

    frame->lstTP->setCurrentRow(2);
    frame->refreshList();
    EXPECT_EQ(2, frame->lstTP->currentRow()) << "a refill keeps the selection";
    frame->refreshFrame();
    EXPECT_EQ(0, frame->lstTP->currentRow()) << "a showing starts at the first line";
}

TEST_F(FrameTest, UnusedItemsAreSilverEvenWhenSelected)
{
    auto frame = makeFrame();
    const QRgb silver = qRgb(192, 192, 192);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        EXPECT_TRUE(itemColours(*frame, 3, selected).count(silver));
        EXPECT_FALSE(itemColours(*frame, 3, selected).count(qRgb(0, 0, 0)));
    }
    EXPECT_TRUE(itemColours(*frame, 0, true).count(qRgb(255, 255, 255)));
    EXPECT_FALSE(itemColours(*frame, 0, true).count(silver));
    EXPECT_TRUE(itemColours(*frame, 0, false).count(qRgb(0, 0, 0)));
}

TEST_F(FrameTest, ClearAsksAndYesIsLostWhenTheFrameIsShownAgain)
{
    auto frame = makeFrame();
    frame->lstTP->setCurrentRow(2);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        frame->BtnTPClear->click();
    }
    EXPECT_EQ("MAINS", frame->lstTP->item(2)->text().toStdString());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnTPClear->click();
    }
    EXPECT_EQ("<unused>", frame->lstTP->item(2)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    frame->refreshFrame();
    EXPECT_EQ("MAINS", frame->lstTP->item(2)->text().toStdString());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, EditProcedureOpensTheEditorAndSavesBothFilesAfterIt)
{
    auto frame = makeFrame();
    frame->lstTP->setCurrentRow(3);
    kvtest::ModalScript dialogs;
    dialogs.expect("TsequenceEditor", [](QDialog &d) {
        auto &editor = static_cast<TsequenceEditor &>(d);
        EXPECT_EQ("(UNUSED)", editor.title1txt->text().toStdString());
        editor.title1txt->setText("earth bond");
        editor.instList->selectRow(1);
        editor.btnAdd->click();
        editor.btnOk->click();
    });
    frame->BtnTPEdit->click();
    dialogs.verify();
    EXPECT_EQ("EARTH BOND", frame->lstTP->item(3)->text().toStdString());
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/testProc.asq")));
    EXPECT_EQ(0, std::strncmp(file.records[3].title1, "EARTH BOND", 10));
    EXPECT_EQ(2, file.records[3].steps[0]);
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, EditProcedureWithoutASelectionStillWritesBothFiles)
{
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/mit.dat"))));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/testProc.asq"))));
    std::unique_ptr<TProcplanFrame> frame;
    {
        kvtest::MessageBoxScript boxes;
        expectInstructionListBox(boxes);
        expectTestProcedureBox(boxes);
        frame = makeFrame();
    }
    frame->lstTP->clearSelection();
    frame->BtnTPEdit->click();
    EXPECT_TRUE(exists("Data/mit.dat"));
    EXPECT_EQ(162130u, readFile("Data/testProc.asq").size());
}

// A double-click edit closed without OK keeps its step changes in memory only: the claim is up until
// a save point.
TEST_F(FrameTest, AnEditClosedWithoutOkLeavesUnsavedSteps)
{
    auto frame = makeFrame();
    const std::string before = readFile("Data/testProc.asq");
    frame->lstTP->setCurrentRow(2);
    kvtest::ModalScript dialogs;
    dialogs.expect("TsequenceEditor", [](QDialog &d) {
        auto &editor = static_cast<TsequenceEditor &>(d);
        editor.btnClear->click();
        editor.reject();
    });
    frame->lstTPDblClick();
    dialogs.verify();
    EXPECT_EQ(before, readFile("Data/testProc.asq"));
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    EXPECT_EQ(0u, frame->testProcedures[2].usedSteps().size());

    frame->BtnExit->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_NE(before, readFile("Data/testProc.asq"));
    EXPECT_TRUE(homeFrame->isVisibleTo(mainWindow.get()));
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FrameTest, ExitLowersOnlyItsOwnClaim)
{
    kv::UnsavedData other(&hostInfo);
    other.raise();
    auto frame = makeFrame();
    frame->lstTP->setCurrentRow(0);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnTPClear->click();
    }
    frame->BtnExit->click();
    EXPECT_EQ(1, hostInfo.dataNotSaved) << "another plug-in's edits are still unsaved";
    other.lower();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, TheInstructionTableEditorIsOpenedBetweenTwoSaves)
{
    auto frame = makeFrame();
    frame->lstTP->setCurrentRow(0);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnTPClear->click();
    }
    std::string procsWhenOpen;
    kvtest::ModalScript dialogs;
    dialogs.expect("TinstructionEditorForm", [&](QDialog &d) {
        procsWhenOpen = readFile("Data/testProc.asq");
        d.reject();
    });
    frame->BtnInstEd->click();
    dialogs.verify();
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/testProc.asq")));
    EXPECT_EQ(0, std::strncmp(file.records[0].title1, "(UNUSED)", 8)) << "saved before the editor opened";
    EXPECT_EQ(procsWhenOpen, readFile("Data/testProc.asq"));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, HelpOpensTheFramesTopic)
{
    auto frame = makeFrame();
    std::vector<kv::ShellCall> calls;
    kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->BtnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(path("Procplan.CHM"), calls[0].target);
    EXPECT_EQ("procplan.html", calls[0].topic);
}

// An unreadable op-code definition file keeps the editor from opening: its box, the error report,
// and nothing saved.
TEST_F(FrameTest, ACorruptDefinitionFileKeepsTheEditorClosed)
{
    auto frame = makeFrame();
    writeFile("Data/Z.in", "");
    std::remove(path("Data/testProc.asq").c_str());
    frame->lstTP->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unexpected error occured while processing " + path("Data/Z.in")
                     + ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                 "ERROR", kv::MB_ICONSTOP);
    boxes.expect("Unreadable instruction definition file " + path("Data/Z.in"), "KV480pc", kv::MB_ICONSTOP);
    kvtest::ModalScript dialogs; // no dialog may open
    frame->BtnTPEdit->click();
    boxes.verify();
    EXPECT_FALSE(exists("Data/testProc.asq"));
}
