// The Saturix frame: the tester frame with 92-byte records whose firmware index stays on this side.

#include "tests/Saturixplan/SaturixFixture.h"

#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using namespace saturixtest;

namespace {

constexpr char ReadError[] = "Could not open autosequence data file for reading.";

class FrameTest : public SaturixTest {};

} // namespace

TEST_F(FrameTest, TheFileHoldsTwelveRecordsWithTheirFirmwareIndexes)
{
    const std::vector<Tsatautoseq> records = numberedRecords();
    struct Case {
        const char *what;
        std::string content;
        std::string expected;
    };
    std::vector<Tsatautoseq> cut(12);
    cut[0] = records[0];
    std::copy_n(records[1].bytes.begin(), 8, cut[1].bytes.begin());
    const Case cases[] = {
        {"1,104 bytes", bytesOf(records), bytesOf(records)},
        {"100 bytes: one record, then 8 bytes of the next", bytesOf(records).substr(0, 100), bytesOf(cut)},
    };
    for (const Case &c : cases) {
        writeFile("Data/saturix.asq", c.content);
        auto frame = makeFrame();
        EXPECT_EQ(c.expected, recordBytes(*frame)) << c.what;
        EXPECT_EQ(12, frame->lstAutoSeq->count());
    }
    std::remove(path("Data/saturix.asq").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
    auto frame = makeFrame();
    EXPECT_EQ(bytesOf(std::vector<Tsatautoseq>(12)), recordBytes(*frame)) << "twelve defaults, never an empty list";
    frame->btnExitClick();
    EXPECT_EQ(1104u, readFile("Data/saturix.asq").size());
}

TEST_F(FrameTest, TheFrameShowsTheSaturixTexts)
{
    auto frame = makeLoadedFrame();
    auto *title = frame->Panel1->findChild<QLabel *>("Panel2");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("Saturix Autosequences", title->text().toStdString());
    EXPECT_EQ("Tahoma", title->font().family().toStdString());
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ("tbEditTestTable", frame->tbEditTable->objectName().toStdString());
    EXPECT_EQ("Edit Test Table", frame->tbEditTable->text().toStdString());
    EXPECT_EQ("Open Test Table Editor", frame->tbEditTable->toolTip().toStdString());
    EXPECT_TRUE(frame->tbEditTable->isEnabled());
    EXPECT_TRUE(frame->tbEditAutoSeq->isEnabled());
    EXPECT_EQ("1. SAT 1 - BED 1", frame->lstAutoSeq->item(0)->text().toStdString());
    frame->resize(792, 546);
    frame->show();
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*frame));
}

TEST_F(FrameTest, ADragCopiesTheFirmwareIndex)
{
    auto frame = makeLoadedFrame();
    frame->resize(700, 500);
    frame->show();
    frame->lstAutoSeq->setCurrentRow(2);
    const QPoint target = frame->lstAutoSeq->visualItemRect(frame->lstAutoSeq->item(6)).center();
    ASSERT_TRUE(frame->lstAutoSeqDragOver(frame->lstAutoSeq, target));
    kvtest::MessageBoxScript boxes;
    boxes.expect("Are you sure you want to overwrite autosequence #7\nwith autosequence #3?", "Copy Autosequence?",
                 kv::MB_ICONQUESTION, kv::IDYES);
    frame->lstAutoSeqDragDrop(target);
    EXPECT_EQ(bytesOf(frame->records[2]), bytesOf(frame->records[6]));
    EXPECT_EQ(103, frame->records[6][88]);
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, CopyAndPasteDoNothingWithoutASelection)
{
    auto frame = makeLoadedFrame();
    frame->lstAutoSeq->setCurrentRow(-1);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(frame->lstAutoSeq, &copy);
    EXPECT_FALSE(frame->hasCopy());
    frame->lstAutoSeq->setCurrentRow(4);
    frame->tbCopyClick();
    ASSERT_TRUE(frame->hasCopy());
    frame->lstAutoSeq->setCurrentRow(-1);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(frame->lstAutoSeq, &paste); // no question
    EXPECT_EQ(bytesOf(numberedRecords()), recordBytes(*frame));

    // A copied record whose analyzer part is all zero stands for nothing copied.
    frame->records[4].assign(92, 0);
    frame->records[4][88] = 9;
    frame->lstAutoSeq->setCurrentRow(4);
    frame->tbCopyClick();
    EXPECT_FALSE(frame->hasCopy());
}

TEST_F(FrameTest, AnUnreadableFileIsKeptAndEditsStayClaimedUntilSaved)
{
    writeRecords(numberedRecords());
    const std::string before = readFile("Data/saturix.asq");
    {
        kvtest::UnreadableFile unreadable(path("Data/saturix.asq"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadError, "Error Opening File", kv::MB_ICONSTOP);
        auto frame = makeFrame();
        EXPECT_EQ(12u, frame->records.size());
        frame->btnExitClick();
    }
    EXPECT_EQ(before, readFile("Data/saturix.asq")) << "defaults never replace a file that could not be read";

    auto frame = makeFrame();
    frame->lstAutoSeq->setCurrentRow(0);
    frame->tbCopyClick();
    frame->lstAutoSeq->setCurrentRow(1);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Are you sure you want to overwrite autosequence #2\nwith the contents from the clipboard?",
                     "Copy Autosequence?", kv::MB_ICONQUESTION, kv::IDYES);
        frame->tbPasteClick();
    }
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->btnExitClick();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    std::vector<Tsatautoseq> expected = numberedRecords();
    expected[1] = expected[0];
    EXPECT_EQ(bytesOf(expected), readFile("Data/saturix.asq"));
}
