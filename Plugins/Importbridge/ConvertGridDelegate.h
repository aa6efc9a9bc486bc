#pragma once
// How the conversion grid draws a cell: rows alternately white and light blue (the selection in the
// highlight colour), the text moved in by 3 pixels left and right and 2 at the top and ended with an
// ellipsis when it does not fit, vertical lines between columns, a line under the last row, and a
// black 2-pixel divider after column 1 between the medTester side and the KV480 side.

#include <QStyledItemDelegate>

class ConvertGridDelegate : public QStyledItemDelegate {
public:
    static constexpr int LeftInset = 3;
    static constexpr int RightInset = 3;
    static constexpr int TopInset = 2;
    // 0xFFEEDD as a Windows colour value: red 0xDD, green 0xEE, blue 0xFF.
    static QColor evenRowColour() { return QColor(0xDD, 0xEE, 0xFF); }
    static QColor oddRowColour() { return QColor(0xFF, 0xFF, 0xFF); }

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
