// The frames' numbered lists and headings: a refill keeps the current row where the list still has
// it, and shows the Windows-1252 texts as the user reads them; every row is the frame's to paint, and
// a painted item shows its number and its text, "<unused>" ones in silver.

#include "INSTR/FrameParts.h"
#include "INSTR/NumberedList.h"

#include "tests/support/Usability.h"

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QListWidget *listOf(QWidget &frame)
{
    // Builds a list in the frame whose paint callback draws nothing, for tests that check only
    // rows and texts.
    return makeNumberedList(&frame, "lstTP", QRect(24, 44, 593, 393), [](QPainter &, int, const QRect &, bool) {});
}

TEST(NumberedListTest, ARefillKeepsTheCurrentRowWhereTheListStillHasIt)
{
    QWidget frame;
    QListWidget *list = listOf(frame);
    // On a list with no current row, a refill makes row 0 current.
    refillNumberedList(*list, {"A", "B", "C"});
    EXPECT_EQ(0, list->currentRow()) << "the first row when none was current";
    list->setCurrentRow(2);
    // The count is the same, so row 2 still exists: it stays current and its text is replaced.
    refillNumberedList(*list, {"A", "B", "C2"});
    EXPECT_EQ(2, list->currentRow());
    EXPECT_EQ("C2", list->item(2)->text());
    // With two rows left, row 2 no longer exists, so the current row goes back to 0.
    refillNumberedList(*list, {"A", "B"});
    EXPECT_EQ(0, list->currentRow()) << "the row is gone";
    EXPECT_EQ(2, list->count());
}

TEST(NumberedListTest, TextsAreWindows1252)
{
    QWidget frame;
    QListWidget *list = listOf(frame);
    // The literal is split so \xB5 does not take A as a hex digit; 0xB5 shows as the micro sign,
    // and 0x80, where Windows-1252 differs from Latin-1, shows as the euro sign.
    refillNumberedList(*list, {"5 \xB5" "A \x80"});
    EXPECT_EQ(QString::fromUtf8("5 \xC2\xB5" "A \xE2\x82\xAC"), list->item(0)->text());
}

TEST(NumberedListTest, TheHeadingShowsItsWholeCaptionBesideTheList)
{
    QWidget frame;
    frame.resize(640, 460);
    makeFrameHeading(&frame, "Label1", "Test Procedures", 24, 17);
    listOf(frame);
    // An empty list of problems means the checks found nothing, the heading's caption included.
    EXPECT_EQ(std::vector<std::string>(), kvtest::usabilityProblems(frame));
}

// What the paint callback received for one row: its index, its rectangle's height and whether it
// was selected.
struct PaintedRow {
    int index;
    int height;
    bool selected;
};

TEST(NumberedListTest, EveryRowIsPaintedByTheFrameSixteenPixelsHigh)
{
    QWidget frame;
    frame.resize(640, 460);
    std::vector<PaintedRow> painted;
    QListWidget *list = makeNumberedList(&frame, "lstTP", QRect(24, 44, 593, 393),
                                         [&painted](QPainter &, int index, const QRect &rect, bool selected) {
                                             painted.push_back({index, rect.height(), selected});
                                         });
    refillNumberedList(*list, {"A", "B", "C"});
    list->setCurrentRow(1);
    frame.show();
    // Processing events lets the paints from show happen, and clearing drops them so only the
    // paints from grab are counted.
    QCoreApplication::processEvents();
    painted.clear();
    // grab renders the list once: three rows, one callback each.
    list->grab();
    ASSERT_EQ(3u, painted.size());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(row, painted[std::size_t(row)].index);
        EXPECT_EQ(16, painted[std::size_t(row)].height) << row;
        // Only row 1, made current above, is painted as selected.
        EXPECT_EQ(row == 1, painted[std::size_t(row)].selected) << row;
    }
}

// The colour of what is drawn in an area: of all its pixels, the one farthest from the background
// (edges of letters blend the two); the background itself where nothing is drawn.
QColor inkIn(const QImage &image, const QRect &area, const QColor &background)
{
    // Starting from the background at distance 0 makes an area with no drawn pixel return the
    // background.
    QColor ink = background;
    int farthest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance sums the absolute red, green and blue differences, and the strict
            // greater-than keeps the first pixel found at the largest distance, scanning row by
            // row.
            const int distance = std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                + std::abs(pixel.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    return ink;
}

std::string nameOf(const QColor &colour)
{
    // Colours compare as hex names, so a failure prints them readably.
    return colour.name().toStdString();
}

struct DrawnItemCase {
    const char *text;
    bool selected;
    QColor ink; // of the number and of the text
};

// googletest uses this to print a case's text and selection in failure output.
void PrintTo(const DrawnItemCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"' << (c.selected ? " selected" : "");
}

class DrawnItemTest : public ::testing::TestWithParam<DrawnItemCase> {};

TEST_P(DrawnItemTest, AnItemShowsItsNumberAndItsTextInTheirColour)
{
    const DrawnItemCase c = GetParam();
    QWidget frame;
    QListWidget *list = listOf(frame);
    // The case's text is the third row, index 2, which is drawn below.
    refillNumberedList(*list, {"A", "B", c.text});
    const QRect rect(0, 0, 300, 16);
    const QString numberWidthText = "500. ";
    // The number column is as wide as "500. ", so the number's ink is sought left of that width
    // and the text's ink right of it.
    const int numberWidth = QFontMetrics(list->font()).horizontalAdvance(numberWidthText);
    QImage image(rect.size(), QImage::Format_RGB32);
    // Green is the starting fill, so a pixel the item leaves unpainted stays green and fails the
    // fill check.
    image.fill(Qt::green);
    {
        QPainter painter(&image);
        // Whole-pixel letters: every one shows its colour unblended somewhere.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        drawNumberedListItem(*list, painter, 2, rect, c.selected, numberWidthText);
    }
    // Selected rows are filled with the palette's highlight, other rows with its base.
    const QColor background = (c.selected ? list->palette().highlight() : list->palette().base()).color();
    EXPECT_EQ(nameOf(background), nameOf(image.pixelColor(rect.right(), rect.bottom()))) << "the whole row is filled";
    EXPECT_EQ(nameOf(c.ink), nameOf(inkIn(image, QRect(0, 0, numberWidth, 16), background))) << "the number";
    EXPECT_EQ(nameOf(c.ink), nameOf(inkIn(image, QRect(numberWidth, 0, rect.width() - numberWidth, 16), background)))
        << "the text";
}

// Normal texts are black, or white when selected; the UnusedItemText row stays silver, 192 192
// 192, whether selected or not.
INSTANTIATE_TEST_SUITE_P(Items, DrawnItemTest,
                         ::testing::Values(DrawnItemCase{"SAFETY TEST", false, Qt::black},
                                           DrawnItemCase{"SAFETY TEST", true, Qt::white},
                                           DrawnItemCase{UnusedItemText, false, QColor(192, 192, 192)},
                                           DrawnItemCase{UnusedItemText, true, QColor(192, 192, 192)}));

} // namespace
