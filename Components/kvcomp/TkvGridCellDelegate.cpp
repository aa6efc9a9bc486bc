/*
 * Hands the painting of each data cell to the grid's DrawCell, using the grid's row number and
 * draw state. Cells are sized from the grid's column widths and row height.
 */
#include "Components/kvcomp/TkvGridCellDelegate.h"

#include "Components/kvcomp/TkvStringGrid.h"

#include <QPainter>

TkvGridCellDelegate::TkvGridCellDelegate(TkvStringGrid &grid) : QAbstractItemDelegate(&grid), grid_(grid) {}

void TkvGridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row() + 1;
    unsigned state = 0;
    // The highlight comes from isRowHighlighted, which means either the selection list or the
    // current row decides it; Qt's own selection plays no part.
    if (grid_.isRowHighlighted(row))
        state |= TkvStringGrid::gdSelected;
    if (row == grid_.Row() && grid_.hasFocus())
        state |= TkvStringGrid::gdFocused;
    painter->save();
    grid_.DrawCell(*painter, index.column(), row, option.rect, state);
    painter->restore();
}

QSize TkvGridCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {grid_.ColWidths(index.column()), grid_.DefaultRowHeight()};
}
