// The Perfuva frame offscreen with scripted boxes: loading, the list, copy and paste, dragging,
// Return's save and the unsaved-data claim.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "INSTR/Communicationsselector.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace perfuvatest;

namespace {

constexpr char CopyCaption[] = "Copy Autosequence?";

std::string pasteQuestion(int number)
{
    return "Are you sure you want to overwrite autosequence #" + std::to_string(number)
           + "\nwith the contents from the clipboard?";
}

std::string dropQuestion(int target, int source)
{
    return "Are you sure you want to overwrite autosequence #" + std::to_string(target) + "\nwith autosequence #"
           + std::to_string(source) + "?";
}

QPoint rowPoint(const TTesterAutoseqFrame &frame, int row)
{
    return frame.lstAutoSeq->visualItemRect(frame.lstAutoSeq->item(row)).center();
}

void pressCtrl(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
}

class FrameTest : public PerfuvaTest {};

} // namespace

TEST_F(FrameTest, AnEmptyDataFolderGivesOneBoxAndTwelveDefaults)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect(AutoSeqReadError, OpenErrorCaption, kv::MB_ICONSTOP);
    auto frame = makeFrame();
    boxes.verify();

    ASSERT_EQ(12u, frame->records.size());
    const TPerAutoSeq fresh;
    for (const TesterRecord &r : frame->records)
        EXPECT_EQ(bytesOf({fresh}), bytesOf(r));
    ASSERT_EQ(12, frame->lstAutoSeq->count());
    EXPECT_EQ("1. ", frame->lstAutoSeq->item(0)->text().toStdString());
    EXPECT_EQ("12. ", frame->lstAutoSeq->item(11)->text().toStdString());
    EXPECT_EQ(0, frame->lstAutoSeq->currentRow());
    EXPECT_EQ("Perfuva Autosequences", frame->lblTitle->text().toStdString());
    EXPECT_TRUE(frame->lblTitle->font().bold());
    EXPECT_EQ("Upload\nTo KV480", frame->btnUpload->text().toStdString());
    EXPECT_EQ("Download\nFrom KV480", frame->btnDownload->text().toStdString());
    EXPECT_EQ("Return To\nMain Window", frame->btnExit->text().toStdString());
    EXPECT_EQ("Edit Instruction Table", frame->tbEditTable->toolTip().toStdString());
    EXPECT_TRUE(frame->tbEditAutoSeq->isEnabled());
    EXPECT_TRUE(frame->tbEditTable->isEnabled());
    EXPECT_FALSE(frame->tbPaste->isEnabled());
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    // A missing file is the one that Return creates.
    frame->btnExitClick();
    EXPECT_EQ(bytesOf(std::vector<TPerAutoSeq>(12)), readFile("Data/perfuva.asq"));
}

TEST_F(FrameTest, TheListShowsNumberAndTitles)
{
    std::vector<TPerAutoSeq> records = numberedRecords();
    records[1].setTitles("ONLY FIRST", "");
    records[2].setTitles("", "");
    writeRecords(records);
    auto frame = makeFrame();
    const auto texts = listTexts(*frame);
    EXPECT_EQ("1. SEQ 1 - PART 1", texts[0]);
    EXPECT_EQ("2. ONLY FIRST", texts[1]);
    EXPECT_EQ("3. ", texts[2]);
    EXPECT_EQ("12. SEQ 12 - PART 12", texts[11]);
}

TEST_F(FrameTest, AShortFileLeavesDefaultsWhereItEnds)
{
    const std::vector<TPerAutoSeq> records = numberedRecords();
    writeFile("Data/perfuva.asq", bytesOf(records).substr(0, 600));
    auto frame = makeFrame();

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytesOf({records[std::size_t(i)]}), bytesOf(frame->records[std::size_t(i)])) << i;
    // Record 7 is cut after 72 bytes: its title and first steps came, its port word is the default.
    TPerAutoSeq cut = records[6];
    cut.bytes[86] = 17;
    cut.bytes[87] = 0;
    EXPECT_EQ(bytesOf({cut}), bytesOf(frame->records[6]));
    for (int i = 7; i < 12; ++i)
        EXPECT_EQ(bytesOf({TPerAutoSeq()}), bytesOf(frame->records[std::size_t(i)])) << i;
    EXPECT_EQ("7. SEQ 7 - PART 7", listTexts(*frame)[6]);
}

TEST_F(FrameTest, CopyAndPasteAskFirstAndNeedACopy)
{
    auto frame = makeLoadedFrame();
    const std::string fourBefore = bytesOf(frame->records[3]);

    // Nothing copied yet: Paste asks nothing and changes nothing.
    frame->lstAutoSeq->setCurrentRow(3);
    frame->tbPasteClick();
    pressCtrl(frame->lstAutoSeq, Qt::Key_V);
    EXPECT_EQ(fourBefore, bytesOf(frame->records[3]));

    frame->lstAutoSeq->setCurrentRow(0);
    pressCtrl(frame->lstAutoSeq, Qt::Key_C);
    EXPECT_TRUE(frame->tbPaste->isEnabled());
    frame->lstAutoSeq->setCurrentRow(3);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(pasteQuestion(4), CopyCaption, kv::MB_ICONQUESTION, kv::IDNO);
        frame->tbPaste->click();
    }
    EXPECT_EQ(fourBefore, bytesOf(frame->records[3]));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(pasteQuestion(4), CopyCaption, kv::MB_ICONQUESTION, kv::IDYES);
        pressCtrl(frame->lstAutoSeq, Qt::Key_V);
    }
    EXPECT_EQ(bytesOf(frame->records[0]), bytesOf(frame->records[3]));
    EXPECT_EQ("4. SEQ 1 - PART 1", listTexts(*frame)[3]);
    EXPECT_EQ(3, frame->lstAutoSeq->currentRow());
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    // A new showing empties the copy buffer.
    frame->refreshFrame();
    EXPECT_FALSE(frame->tbPaste->isEnabled());
    EXPECT_FALSE(frame->hasCopy());
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "a reload drops the change";
}

TEST_F(FrameTest, CopyAndPasteDoNothingWithoutASelection)
{
    auto frame = makeLoadedFrame();
    frame->lstAutoSeq->clearSelection();
    frame->lstAutoSeq->setCurrentRow(-1);
    frame->tbCopyClick();
    EXPECT_FALSE(frame->tbPaste->isEnabled());
    frame->lstAutoSeq->setCurrentRow(1);
    frame->tbCopyClick();
    frame->lstAutoSeq->setCurrentRow(-1);
    frame->tbPasteClick(); // no box
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, DragsAreAcceptedOnlyFromTheListOntoAnotherRow)
{
    auto frame = makeLoadedFrame();
    QListWidget other;
    other.setObjectName("somethingElse");
    frame->resize(700, 500);
    frame->show();
    frame->lstAutoSeq->setCurrentRow(1);

    struct Case {
        const char *what;
        QObject *source;
        QPoint point;
        bool accepted;
    };
    const Case cases[] = {
        {"onto its own row", frame->lstAutoSeq, rowPoint(*frame, 1), false},
        {"below the rows", frame->lstAutoSeq, QPoint(5, frame->lstAutoSeq->viewport()->height() - 2), false},
        {"from another control", &other, rowPoint(*frame, 4), false},
        {"from nowhere", nullptr, rowPoint(*frame, 4), false},
        {"onto another row", frame->lstAutoSeq, rowPoint(*frame, 4), true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.accepted, frame->lstAutoSeqDragOver(c.source, c.point)) << c.what;
        EXPECT_EQ(c.accepted ? 4 : -1, frame->dragMark()) << c.what;
    }
    frame->lstAutoSeqDragOver(frame->lstAutoSeq, rowPoint(*frame, 1));
    EXPECT_EQ(-1, frame->dragMark()) << "a refused position erases the mark";
    frame->lstAutoSeqDragOver(frame->lstAutoSeq, rowPoint(*frame, 6));
    frame->lstAutoSeqEndDrag();
    EXPECT_EQ(-1, frame->dragMark());
}

TEST_F(FrameTest, ADropAsksAndCopiesTheWholeRecord)
{
    auto frame = makeLoadedFrame();
    frame->resize(700, 500);
    frame->show();
    frame->lstAutoSeq->setCurrentRow(1);
    const std::string fiveBefore = bytesOf(frame->records[4]);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(dropQuestion(5, 2), CopyCaption, kv::MB_ICONQUESTION, kv::IDNO);
        frame->lstAutoSeqDragDrop(rowPoint(*frame, 4));
    }
    EXPECT_EQ(fiveBefore, bytesOf(frame->records[4]));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(dropQuestion(5, 2), CopyCaption, kv::MB_ICONQUESTION, kv::IDYES);
        frame->lstAutoSeqDragDrop(rowPoint(*frame, 4));
    }
    EXPECT_EQ(bytesOf(frame->records[1]), bytesOf(frame->records[4]));
    EXPECT_EQ("5. SEQ 2 - PART 2", listTexts(*frame)[4]);
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->lstAutoSeqDragDrop(rowPoint(*frame, 1)); // onto itself: no question
}

TEST_F(FrameTest, ReturnSavesTheRecordsAndGoesHome)
{
    auto frame = makeLoadedFrame();
    frame->lstAutoSeq->setCurrentRow(0);
    frame->tbCopyClick();
    frame->lstAutoSeq->setCurrentRow(11);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(pasteQuestion(12), CopyCaption, kv::MB_ICONQUESTION, kv::IDYES);
        frame->tbPasteClick();
    }
    EXPECT_EQ(bytesOf(numberedRecords()), readFile("Data/perfuva.asq")) << "a paste changes memory only";
    mainWindow->show();
    frame->setParent(mainWindow.get());
    frame->show();

    frame->btnExit->click();

    std::vector<TPerAutoSeq> expected = numberedRecords();
    expected[11] = expected[0];
    const std::string saved = readFile("Data/perfuva.asq");
    EXPECT_EQ(1056u, saved.size());
    EXPECT_EQ(bytesOf(expected), saved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    frame->setParent(nullptr);
}

TEST_F(FrameTest, AFileThatCannotBeReadIsNeverOverwrittenWithDefaults)
{
    writeRecords(numberedRecords());
    const std::string before = readFile("Data/perfuva.asq");
    std::unique_ptr<TPerfuvaplanFrame> frame;
    {
        kvtest::UnreadableFile unreadable(path("Data/perfuva.asq"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect(AutoSeqReadError, OpenErrorCaption, kv::MB_ICONSTOP);
        frame = makeFrame();
        EXPECT_EQ(bytesOf({TPerAutoSeq()}), bytesOf(frame->records[0])) << "twelve defaults stand in";
        EXPECT_EQ(12u, frame->records.size());
        frame->btnExitClick();
    }
    EXPECT_EQ(before, readFile("Data/perfuva.asq"));
}

TEST_F(FrameTest, AFailedSaveKeepsTheClaimAndStillGoesHome)
{
    auto frame = makeLoadedFrame();
    frame->lstAutoSeq->setCurrentRow(2);
    frame->tbCopyClick();
    frame->lstAutoSeq->setCurrentRow(5);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(pasteQuestion(6), CopyCaption, kv::MB_ICONQUESTION, kv::IDYES);
        frame->tbPasteClick();
    }
    ASSERT_EQ(1, hostInfo.dataNotSaved);
    mainWindow->show();
    frame->setParent(mainWindow.get());
    frame->show();
    {
        // The folder takes no new file: the save cannot happen.
        kvtest::UnreadableFile closedFolder(path("Data"));
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open autosequence data file for writing.", OpenErrorCaption, kv::MB_ICONSTOP);
        frame->btnExitClick();
    }
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    EXPECT_TRUE(homeFrame->isVisible());
    EXPECT_EQ(bytesOf(numberedRecords()), readFile("Data/perfuva.asq"));
    frame->setParent(nullptr);
}

TEST_F(FrameTest, HelpOpensItsTopic)
{
    auto frame = makeLoadedFrame();
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->btnHelp->click();
    frame.reset();
    kv::setShellHook(previous);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(kv::programPath("PerfuvaEditorHelp.chm"), calls[0].target);
    EXPECT_EQ("PerfuvaEditorHelp.html", calls[0].topic);
    EXPECT_EQ(kv::ShellCall::HtmlHelpCloseAll, calls[1].kind) << "the frame closes its help as it goes";
}

TEST_F(FrameTest, ADownloadAnsweredNoOrCancelledOpensNoLink)
{
    auto frame = makeLoadedFrame();
    const char *question =
        "Downloading data will replace existing Perfuva Tests and Autosequences.\nAre you sure you want to download?";
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(question, "Download Perfuva Data?", kv::MB_ICONWARNING, kv::IDNO);
        frame->btnDownload->click();
    }
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(question, "Download Perfuva Data?", kv::MB_ICONWARNING, kv::IDYES);
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", [](QDialog &d) {
            auto &settings = static_cast<TcomSelectFrm &>(d);
            EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
            EXPECT_FALSE(settings.pnlWarning->isVisible());
            settings.btnCancel->click();
        });
        frame->btnDownload->click();
    }
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(bytesOf({numberedRecords()[i]}), bytesOf(frame->records[i])) << i;
    EXPECT_EQ(tableImage(), readFile("Data/pfv.dat"));
}

TEST_F(FrameTest, ASerialChoiceWithoutAPortStopsBeforeTheTransfer)
{
    auto frame = makeLoadedFrame();
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", [](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        settings.radSerial->click();
        settings.serialPortSelector->clear();
        settings.serialPortSelector->addItem("<No Free Ports>");
        settings.serialPortSelector->setCurrentIndex(0);
        settings.btnConnect->click();
    });
    kvtest::MessageBoxScript boxes;
    boxes.expect("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    frame->btnUpload->click(); // no progress dialog follows
    dialogs.verify();
    boxes.verify();
}

TEST_F(FrameTest, TheFrameFitsItsTexts)
{
    auto frame = makeLoadedFrame();
    frame->resize(792, 546);
    frame->show();
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*frame));
    EXPECT_GE(frame->lstAutoSeq->visualItemRect(frame->lstAutoSeq->item(0)).height(), 18);
}
