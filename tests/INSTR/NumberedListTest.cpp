// The frames' numbered lists and headings: a refill keeps the current row where the list still has
// it, and shows the Windows-1252 texts as the user reads them.

#include "INSTR/FrameParts.h"
#include "INSTR/NumberedList.h"

#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QListWidget *listOf(QWidget &frame)
{
    return makeNumberedList(&frame, "lstTP", QRect(24, 44, 593, 393), [](QPainter &, int, const QRect &, bool) {});
}

TEST(NumberedListTest, ARefillKeepsTheCurrentRowWhereTheListStillHasIt)
{
    QWidget frame;
    QListWidget *list = listOf(frame);
    refillNumberedList(*list, {"A", "B", "C"});
    EXPECT_EQ(0, list->currentRow()) << "the first row when none was current";
    list->setCurrentRow(2);
    refillNumberedList(*list, {"A", "B", "C2"});
    EXPECT_EQ(2, list->currentRow());
    EXPECT_EQ("C2", list->item(2)->text());
    refillNumberedList(*list, {"A", "B"});
    EXPECT_EQ(0, list->currentRow()) << "the row is gone";
    EXPECT_EQ(2, list->count());
}

TEST(NumberedListTest, TextsAreWindows1252)
{
    QWidget frame;
    QListWidget *list = listOf(frame);
    refillNumberedList(*list, {"5 \xB5" "A \x80"});
    EXPECT_EQ(QString::fromUtf8("5 \xC2\xB5" "A \xE2\x82\xAC"), list->item(0)->text());
}

TEST(NumberedListTest, TheListAndTheHeadingStandWhereTheFrameSays)
{
    QWidget frame;
    QListWidget *list = listOf(frame);
    EXPECT_EQ("lstTP", list->objectName());
    EXPECT_EQ(QRect(24, 44, 593, 393), list->geometry());
    EXPECT_EQ(13, list->font().pixelSize());
    QLabel *heading = makeFrameHeading(&frame, "Label1", "Test Procedures", 24, 17);
    EXPECT_EQ("Label1", heading->objectName());
    EXPECT_EQ(QPoint(24, 17), heading->pos());
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(16, heading->font().pixelSize());
    EXPECT_GE(heading->width(), heading->fontMetrics().horizontalAdvance("Test Procedures"));
}

} // namespace
