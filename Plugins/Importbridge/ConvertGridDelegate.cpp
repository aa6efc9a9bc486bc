/*
 * Paints and sizes the cells of the conversion grid. paint draws the background, then the cut
 * text, then the grid lines. sizeHint asks for the text width plus the insets.
 */
#include "Plugins/Importbridge/ConvertGridDelegate.h"

#include <QPainter>

namespace {
constexpr int DividerColumn = 1;
}

void ConvertGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // Row 0 becomes data row 1, which is odd and therefore white. Row 1 is light blue, and so on.
    const int dataRow = index.row() + 1; // rows are counted from 1 below the header
    const QColor background = selected ? option.palette.color(QPalette::Highlight)
                                       : (dataRow % 2 ? oddRowColour() : evenRowColour());
    const QRect cell = option.rect;
    // Saving first lets restore() hand the painter back with its pen and font unchanged.
    painter->save();
    painter->fillRect(cell, background);

    const QRect textRect = cell.adjusted(LeftInset, TopInset, -RightInset, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));

    painter->setPen(QColor(Qt::lightGray));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    // Only cells in the model's last row get the black bottom line.
    if (index.row() == index.model()->rowCount() - 1) {
        painter->setPen(QColor(Qt::black));
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    if (index.column() == DividerColumn) {
        painter->setPen(QPen(QColor(Qt::black), 2));
        // The divider starts one pixel above the cell and is drawn over the grey column line.
        painter->drawLine(QPoint(cell.right(), cell.top() - 1), QPoint(cell.right(), cell.bottom()));
    }
    painter->restore();
}

QSize ConvertGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text advance plus 3, 3 and 2 extra pixels. For text 50 pixels wide the width is 58.
    const int width = option.fontMetrics.horizontalAdvance(text) + LeftInset + RightInset + 2;
    // The height is at least 18. A font 13 pixels high gives 13+2+2=17, so the result is 18.
    return QSize(width, std::max(18, option.fontMetrics.height() + TopInset + 2));
}
