#pragma once
// The data cells of the equipment grids: pale blue and white rows (the highlight on selected ones),
// the text inset and cut with an ellipsis, and a line under the last row, which closes the list where
// the grid draws no line between rows.

#include <QStyledItemDelegate>

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // With verticalLines the delegate draws the line between columns itself (the grid then shows no
    // lines of its own, and none between rows).
    GridCellDelegate(bool verticalLines, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row colour of a data row (0 the first under the title row), not selected.
    static QColor rowColour(int row);

private:
    bool verticalLines_;
};
