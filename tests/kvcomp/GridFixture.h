#pragma once
// A shown TkvStringGrid on the offscreen platform, filled as an owner fills it, with helpers that
// send it real mouse, wheel and key events and read its selection back row by row.

#include "Components/kvcomp/TkvStringGrid.h"

#include <QEvent>
#include <QPoint>
#include <memory>
#include <string>

namespace kvtest {

class GridFixture {
public:
    // rows data items shown in reverse data order (row 1 shows the last item), so that every test
    // also checks that rows reach their items through the display list.
    explicit GridFixture(int rows, int columns = 3, QSize size = QSize(400, 300));

    TkvStringGrid &grid() { return *grid_; }

    // "0110..": one character per display row from row 1.
    std::string selection() const;
    QPoint rowPoint(int row) const;
    // A point of the viewport below the last row.
    QPoint belowRows() const;

    void press(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void release(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void click(int row, Qt::KeyboardModifiers mods = {});
    // A move with the left button held.
    void dragTo(int row);
    void key(int key, Qt::KeyboardModifiers mods = {});
    void wheel(int notches);

private:
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods);

    std::unique_ptr<TkvStringGrid> grid_;
};

} // namespace kvtest
