// What the grid draws, found in grabs of the real widget.

#include "tests/kvcomp/GridFixture.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QRgb kArrow = qRgb(0x40, 0x40, 0x40);

// The left end of the first run of `length` arrow-coloured pixels on line y of the image.
std::optional<int> arrowRun(const QImage &image, int y, int length)
{
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = image.pixel(x, y) == kArrow ? run + 1 : 0;
        if (run == length)
            return x - length + 1;
    }
    return std::nullopt;
}

QImage headerImage(TkvStringGrid &grid)
{
    grid.horizontalHeader()->viewport()->update();
    QApplication::processEvents();
    return grid.horizontalHeader()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(GridDrawing, SortArrowBesideTheTextOrAtTheRightEdge)
{
    kvtest::GridFixture f(3, 3, QSize(500, 200));
    TkvStringGrid &grid = f.grid();
    const QPixmap &up = grid.sortUpBitmap();
    ASSERT_EQ(up.width(), 9);
    const int textWidth = grid.fontMetrics().horizontalAdvance(grid.Cells(0, 0));
    const int arrowBase = 4 + up.height() - 1; // the widest line of the up arrow

    struct Case {
        int width;
        int expectedX;
    };
    const Case cases[] = {
        {200, textWidth + 8},                   // wide: beside the text
        {textWidth + up.width() + 8, textWidth + 8}, // just wide enough
        {textWidth + up.width() + 7, textWidth + up.width() + 7 - 12}, // one narrower: at the right edge
        {textWidth, textWidth - 12},
    };
    for (const Case &c : cases) {
        grid.sortCol = 0;
        grid.ascending = true;
        grid.setColWidths(0, c.width);
        const std::optional<int> x = arrowRun(headerImage(grid), arrowBase, up.width());
        ASSERT_TRUE(x.has_value()) << c.width;
        EXPECT_EQ(*x, c.expectedX) << "column width " << c.width;
    }

    // Descending: the down arrow's wide line is its top, at top + 4, in the sort column.
    grid.setColWidths(0, 100);
    grid.sortCol = 1;
    grid.ascending = false;
    const std::optional<int> down = arrowRun(headerImage(grid), 4, up.width());
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(*down, 100 + grid.fontMetrics().horizontalAdvance(grid.Cells(1, 0)) + 8);

    grid.sortCol = -1;
    const QImage none = headerImage(grid);
    EXPECT_FALSE(arrowRun(none, 4, up.width()).has_value());
    EXPECT_FALSE(arrowRun(none, arrowBase, up.width()).has_value());
}

TEST(GridDrawing, StripesHighlightFocusAndCellLines)
{
    kvtest::GridFixture f(4, 3, QSize(400, 200));
    TkvStringGrid &grid = f.grid();
    grid.selectRow(3);
    grid.setRow(2);
    grid.viewport()->update();
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto colourAt = [&](int row) {
        const QRect cell = grid.CellRect(1, row);
        return QColor(image.pixel(cell.left() + 1, cell.top() + 3));
    };
    EXPECT_EQ(colourAt(1), QColor(Qt::white));
    EXPECT_EQ(colourAt(2), QColor(0xE8, 0xF1, 0xF9)); // altRowColor, stored 0xF9F1E8 in BGR
    EXPECT_EQ(colourAt(3), grid.palette().color(QPalette::Highlight));
    EXPECT_EQ(colourAt(4), QColor(0xE8, 0xF1, 0xF9));

    // Silver lines along each cell's right edge and under the last row.
    const QRect cell = grid.CellRect(0, 1);
    EXPECT_EQ(QColor(image.pixel(cell.right(), cell.center().y())), QColor(0xC0, 0xC0, 0xC0));
    const QRect lastRow = grid.CellRect(1, 4);
    EXPECT_EQ(QColor(image.pixel(lastRow.center().x(), lastRow.bottom())), QColor(0xC0, 0xC0, 0xC0));

    // The focus rectangle spans the current row from its first cell to its last: its dotted top edge
    // leaves non-background pixels along row 2 in the first and in the last column.
    auto marked = [&](int col) {
        const QRect r = grid.CellRect(col, 2);
        for (int x = r.left() + 2; x < r.right() - 2; ++x)
            if (QColor(image.pixel(x, r.top())) != QColor(0xE8, 0xF1, 0xF9))
                return true;
        return false;
    };
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(marked(2));

    // Without multiSelect only the current row is highlighted.
    grid.multiSelect = false;
    grid.viewport()->update();
    QApplication::processEvents();
    const QImage single = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect row2 = grid.CellRect(1, 2), row3 = grid.CellRect(1, 3);
    EXPECT_EQ(QColor(single.pixel(row2.left() + 1, row2.top() + 3)), grid.palette().color(QPalette::Highlight));
    EXPECT_EQ(QColor(single.pixel(row3.left() + 1, row3.top() + 3)), QColor(Qt::white));
}

TEST(GridDrawing, OwnersHookRunsLastForHeaderAndDataCells)
{
    kvtest::GridFixture f(1, 2, QSize(300, 120));
    TkvStringGrid &grid = f.grid();
    bool header = false, data = false;
    grid.OnDrawCell = [&](QPainter &painter, int col, int row, const QRect &rect, unsigned state) {
        header = header || (row == 0 && (state & TkvStringGrid::gdFixed));
        data = data || (row == 1 && col == 1 && !(state & TkvStringGrid::gdFixed));
        if (row == 1)
            painter.fillRect(rect, Qt::red); // drawn over whatever the grid drew
    };
    grid.viewport()->repaint();
    grid.horizontalHeader()->viewport()->repaint();
    EXPECT_TRUE(header);
    EXPECT_TRUE(data);
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(0, 1);
    EXPECT_EQ(QColor(image.pixel(cell.right(), cell.center().y())), QColor(Qt::red));
}

TEST(GridDrawing, RowsAreAtLeast18PixelsAndFitTheFont)
{
    kvtest::GridFixture f(2);
    EXPECT_GE(f.grid().DefaultRowHeight(), 18);
    EXPECT_GE(f.grid().DefaultRowHeight(), f.grid().fontMetrics().height());
    EXPECT_EQ(f.grid().rowHeight(0), f.grid().DefaultRowHeight());
    EXPECT_EQ(f.grid().horizontalHeader()->height(), f.grid().DefaultRowHeight());
    EXPECT_FALSE(f.grid().showGrid());
    EXPECT_EQ(f.grid().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace

namespace {

TEST(GridDrawing, ASampleGridIsUsable)
{
    kvtest::GridFixture f(8, 4, QSize(520, 200));
    f.grid().sortCol = 1;
    f.grid().growColumnsToHeaders();
    for (int row : {2, 3, 6})
        f.grid().selectRow(row);
    for (const std::string &problem : kvtest::usabilityProblems(f.grid()))
        ADD_FAILURE() << problem;
}

} // namespace
