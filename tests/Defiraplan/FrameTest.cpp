// The Defira frame: the tester frame with 24 records of 88 bytes, port 3 by default.

#include "tests/Defiraplan/DefiraFixture.h"

#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace defiratest;

namespace {

constexpr char ReadError[] = "Could not open autosequence data file for reading.";

class FrameTest : public DefiraTest {};

} // namespace

TEST_F(FrameTest, TheFileHoldsTwentyFourRecords)
{
    const std::vector<TDefAutoSeq> records = numberedRecords();
    std::vector<TDefAutoSeq> cut(24);
    cut[0] = records[0];
    std::copy_n(records[1].bytes.begin(), 12, cut[1].bytes.begin());
    const struct {
        const char *what;
        std::string content;
        std::string expected;
    } cases[] = {
        {"2,112 bytes", bytesOf(records), bytesOf(records)},
        {"longer", bytesOf(records) + "tail", bytesOf(records)},
        {"100 bytes: one record, then 12 bytes of the next", bytesOf(records).substr(0, 100), bytesOf(cut)},
    };
    for (const auto &c : cases) {
        writeFile("Data/defira.asq", c.content);
        auto frame = makeFrame();
        EXPECT_EQ(c.expected, recordBytes(*frame)) << c.what;
        ASSERT_EQ(24, frame->lstAutoSeq->count());
        EXPECT_EQ(0, frame->lstAutoSeq->currentRow());
    }
    writeRecords(records);
    auto frame = makeFrame();
    EXPECT_EQ("24. DEF 24 - ROOM 24", frame->lstAutoSeq->item(23)->text().toStdString());
    EXPECT_EQ("2. DEF 2", frame->lstAutoSeq->item(1)->text().toStdString().substr(0, 8));
}

TEST_F(FrameTest, AMissingFileGivesTwentyFourDefaultsThatReturnSaves)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
    auto frame = makeFrame();
    boxes.verify();
    EXPECT_EQ(bytesOf(std::vector<TDefAutoSeq>(24)), recordBytes(*frame));
    EXPECT_EQ("1. ", frame->lstAutoSeq->item(0)->text().toStdString());
    frame->btnExitClick();
    EXPECT_EQ(bytesOf(std::vector<TDefAutoSeq>(24)), readFile("Data/defira.asq"));
    EXPECT_TRUE(homeFrame->isVisibleTo(mainWindow.get()));

    auto again = makeFrame(); // no box: the file is there now
    EXPECT_EQ(3, TDefAutoSeq().getTesterPort());
    EXPECT_EQ(recordBytes(*frame), recordBytes(*again));
}

TEST_F(FrameTest, TheFrameShowsTheDefiraTexts)
{
    auto frame = makeLoadedFrame();
    EXPECT_EQ("Defira Autosequences", frame->lblTitle->text().toStdString());
    EXPECT_TRUE(frame->lblTitle->font().bold());
    EXPECT_EQ("Edit Test Table", frame->tbEditTable->toolTip().toStdString());
    EXPECT_EQ("Upload\nTo KV480", frame->btnUpload->text().toStdString());
    EXPECT_EQ("Return To\nMain Window", frame->btnExit->text().toStdString());
    frame->resize(792, 546);
    frame->show();
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*frame));
}

TEST_F(FrameTest, PasteAndDropAskWithTheDefiraNumbers)
{
    auto frame = makeLoadedFrame();
    frame->resize(700, 700);
    frame->show();
    frame->lstAutoSeq->setCurrentRow(0);
    frame->tbPasteClick(); // nothing copied since the showing: no question
    EXPECT_EQ(bytesOf(numberedRecords()), recordBytes(*frame));

    frame->lstAutoSeq->setCurrentRow(20);
    frame->tbCopyClick();
    frame->lstAutoSeq->setCurrentRow(23);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Are you sure you want to overwrite autosequence #24\nwith the contents from the clipboard?",
                     "Copy Autosequence?", kv::MB_ICONQUESTION, kv::IDYES);
        frame->tbPasteClick();
    }
    EXPECT_EQ(bytesOf(frame->records[20]), bytesOf(frame->records[23]));
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    frame->lstAutoSeq->setCurrentRow(1);
    frame->lstAutoSeq->scrollToItem(frame->lstAutoSeq->item(1));
    const QPoint target = frame->lstAutoSeq->visualItemRect(frame->lstAutoSeq->item(3)).center();
    ASSERT_TRUE(frame->lstAutoSeqDragOver(frame->lstAutoSeq, target));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Are you sure you want to overwrite autosequence #4\nwith autosequence #2?", "Copy Autosequence?",
                     kv::MB_ICONQUESTION, kv::IDNO);
        frame->lstAutoSeqDragDrop(target);
    }
    EXPECT_EQ(bytesOf({numberedRecords()[3]}), bytesOf(frame->records[3])) << "No keeps the target";
    frame->btnExitClick();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_EQ(recordBytes(*frame), readFile("Data/defira.asq"));
}

TEST_F(FrameTest, AnUnreadableFileIsNeverReplacedByDefaults)
{
    writeRecords(numberedRecords());
    const std::string before = readFile("Data/defira.asq");
    {
        kvtest::UnreadableFile unreadable(path("Data/defira.asq"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
        auto frame = makeFrame();
        EXPECT_EQ(24u, frame->records.size());
        frame->btnExitClick();
    }
    EXPECT_EQ(before, readFile("Data/defira.asq"));
}

TEST_F(FrameTest, TheFrameOpensBothEditors)
{
    writeFile("Data/dfx.dat", std::string(6600, '\xFF'));
    auto frame = makeLoadedFrame();
    ASSERT_TRUE(frame->tbEditAutoSeq->isEnabled());
    ASSERT_TRUE(frame->tbEditTable->isEnabled());
    frame->lstAutoSeq->setCurrentRow(2);
    kvtest::ModalScript dialogs;
    dialogs.expect("TDefiraAutoseqEditor", [](QDialog &d) {
        EXPECT_EQ("Defira Autosequence Editor - Autosequence No. 3", d.windowTitle().toStdString());
        d.findChild<QLineEdit *>("txtTitle1")->setText("ICU");
        d.findChild<QPushButton *>("btnOK")->click();
    });
    frame->tbEditAutoSeq->click();
    dialogs.verify();
    EXPECT_EQ("3. ICU - ROOM 3", frame->lstAutoSeq->item(2)->text().toStdString());
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    dialogs.expect("TDefiraTableEditor", [](QDialog &d) {
        EXPECT_EQ("Defira Test Table Editor", d.windowTitle().toStdString());
        d.findChild<QPushButton *>("btnOK")->click();
    });
    frame->tbEditTable->click();
    dialogs.verify();
    frame->btnExitClick();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_EQ(recordBytes(*frame), readFile("Data/defira.asq"));
}
