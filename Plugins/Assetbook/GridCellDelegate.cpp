#include "Plugins/Assetbook/GridCellDelegate.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int TextInsetSide = 3;
constexpr int TextInsetTop = 2;
const QColor LineColour(0xC0, 0xC0, 0xC0);

} // namespace

GridCellDelegate::GridCellDelegate(bool verticalLines, QObject *parent)
    : QStyledItemDelegate(parent), verticalLines_(verticalLines)
{
}

QColor GridCellDelegate::rowColour(int row)
{
    // Counted as the grid counts, the title row being row 0: even rows pale blue, odd ones white.
    return (row + 1) % 2 == 0 ? QColor(0xDD, 0xEE, 0xFF) : QColor(Qt::white);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    QRect cell = option.rect;
    if (verticalLines_) {
        painter->setPen(LineColour);
        painter->drawLine(cell.topRight(), cell.bottomRight());
        cell.adjust(0, 0, -1, 0);
    }
    painter->fillRect(cell, selected ? option.palette.color(QPalette::Highlight) : rowColour(index.row()));

    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = cell.adjusted(TextInsetSide, TextInsetTop, -TextInsetSide, 0);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));

    if (index.model() && index.row() == index.model()->rowCount(index.parent()) - 1) {
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const int lines = verticalLines_ ? 1 : 0;
    return {option.fontMetrics.horizontalAdvance(text) + 2 * TextInsetSide + lines + 1,
            option.fontMetrics.height() + TextInsetTop + 2};
}
