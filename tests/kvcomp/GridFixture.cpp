/*
 * Builds a shown grid whose rows reach their data items through a display list filled in reverse,
 * then drives it with synthesized mouse, wheel and key events and reads its selection back as a
 * string of bits. Every input helper ends by processing pending events, so a caller can check the
 * grid's state right after the call returns. The row-based mouse helpers turn a display row into a
 * viewport point through rowPoint, which scrolls that row into view first. A row of 0 or less
 * stands for the empty area under the last row.
 */
#include "tests/kvcomp/GridFixture.h"

#include "Components/kvcomp/TkvStringGridModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace kvtest {

GridFixture::GridFixture(int rows, int columns, QSize size) : grid_(std::make_unique<TkvStringGrid>())
{
    grid_->setObjectName("sgSamples");
    grid_->setColCount(columns);
    // The extra row is header row 0, which holds the column titles. Data rows run from 1 to rows.
    grid_->setRowCount(rows + 1);
    for (int c = 0; c < columns; ++c)
        grid_->setCells(c, 0, QString("Col %1").arg(c));
    for (int position = 0; position < rows; ++position) {
        // Position 0 gets the last item. With rows = 6, row 1 shows item 5 ("item 5.c") and row 6
        // shows item 0.
        const int item = rows - 1 - position;
        grid_->addDispLst(item);
        for (int c = 0; c < columns; ++c)
            grid_->setCells(c, position + 1, QString("item %1.%2").arg(item).arg(c));
    }
    // Sized only after the display list is complete, so there is one selection entry per display
    // position, all unselected.
    grid_->setSelLstSize();
    grid_->resize(size);
    grid_->show();
    grid_->activateWindow();
    // Focus and an exposed window let key clicks reach the grid. The result of the wait is
    // ignored.
    grid_->setFocus();
    (void)QTest::qWaitForWindowExposed(grid_.get());
    QApplication::processEvents();
}

std::string GridFixture::selection() const
{
    std::string bits;
    // Runs from grid row 1 to the display list size, so the header row is never read.
    for (int row = 1; row <= grid_->getDispLstSize(); ++row)
        bits += grid_->isRowSelected(row) ? '1' : '0';
    return bits;
}

QPoint GridFixture::rowPoint(int row) const
{
    // Model row is grid row minus one, because the model holds no header row: a 20,000-row list
    // has RowCount 20,001 but model rowCount 20,000.
    grid_->scrollTo(grid_->cellModel().index(row - 1, 0));
    return grid_->CellRect(0, row).center();
}

QPoint GridFixture::belowRows() const
{
    const QRect last = grid_->CellRect(0, grid_->RowCount() - 1);
    // This point is 10 pixels under the bottom edge of the last row's first cell, at that cell's
    // horizontal centre.
    return {last.center().x(), last.bottom() + 10};
}

void GridFixture::mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers mods)
{
    QWidget *target = grid_->viewport();
    // pos is in viewport coordinates, and the global position is mapped from it.
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
}

void GridFixture::press(int row, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    const QPoint at = row > 0 ? rowPoint(row) : belowRows();
    // The pressed button is both the trigger and the only button held.
    mouse(QEvent::MouseButtonPress, at, button, button, mods);
}

void GridFixture::release(int row, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    const QPoint at = row > 0 ? rowPoint(row) : belowRows();
    // A release reports no buttons still held, as after letting the only button go.
    mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
}

void GridFixture::click(int row, Qt::KeyboardModifiers mods)
{
    press(row, Qt::LeftButton, mods);
    release(row, Qt::LeftButton, mods);
}

void GridFixture::dragTo(int row)
{
    // NoButton as the trigger with LeftButton held is a move during a left-button drag. A row of 0
    // or less is passed straight to rowPoint and is not mapped to belowRows.
    mouse(QEvent::MouseMove, rowPoint(row), Qt::NoButton, Qt::LeftButton, {});
}

void GridFixture::key(int key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(grid_.get(), static_cast<Qt::Key>(key), mods);
    QApplication::processEvents();
}

void GridFixture::wheel(int notches)
{
    QWidget *target = grid_->viewport();
    const QPoint at = target->rect().center();
    // One notch is 120 units, and positive notches give a negative y delta, which scrolls down:
    // wheel(3) sends (0, -360) and moves the top row from 2 to 5.
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
}

} // namespace kvtest
