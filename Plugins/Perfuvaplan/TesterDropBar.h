#pragma once
// The drop mark of a tester step grid: one bar 2 pixels high along the top edge of the row a drop
// would land before, from the left edge of the first column to the right edge of the last. A grid
// has exactly one: moving the mark to another row takes it off the old one, and it is never shown
// on the grid's current row (the selection already shows where that row is).
//
// The bar is a child of the grid's viewport drawn in the inverse of what lies under it, so it shows
// on white, alternate and highlighted rows alike and leaves nothing behind when it moves.

#include <QWidget>

class TkvStringGrid;

class TesterDropBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Thickness = 2;

    explicit TesterDropBar(TkvStringGrid *grid);

    // Marks a data row (1 .. RowCount() - 1); -1, the current row or a row out of view clears the mark.
    void setRow(int row);
    // The row that carries the mark; -1 for none.
    int row() const { return row_; }
    // Where the bar stands in viewport coordinates (empty when none is shown).
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    TkvStringGrid *grid_;
    int row_ = -1;
};
