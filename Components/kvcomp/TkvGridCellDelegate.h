#pragma once
// Hands the painting of every data cell of a TkvStringGrid to the grid's DrawCell, with the grid's
// own row number (1 = first data row) and draw state.

#include <QAbstractItemDelegate>

class TkvStringGrid;

class TkvGridCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit TkvGridCellDelegate(TkvStringGrid &grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TkvStringGrid &grid_;
};
