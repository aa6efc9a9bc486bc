#include "Plugins/Assetbook/SortArrowHeader.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

// The grids' fixed colour and the lines around fixed cells.
const QColor FixedColour(0xC0, 0xC0, 0xC0);
const QColor FixedLineColour(0x80, 0x80, 0x80);
constexpr int ArrowSize = 10;
// Text inset from the cell: 3 pixels left and right, 2 at the top; 9 more on the right beside an arrow.
constexpr int TextInsetSide = 3;
constexpr int TextInsetTop = 2;
constexpr int ArrowTextRoom = 9;
constexpr int ArrowGap = 8;
constexpr int ArrowTop = 4;
constexpr int ArrowFromRight = 12;

} // namespace

QPixmap sortArrowBitmap(bool up)
{
    QPixmap bitmap(ArrowSize, ArrowSize);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    // Apex and base corners of the triangle inside the 10 x 10 square.
    const QPoint apex(4, up ? 1 : 8);
    const QPoint left(0, up ? 8 : 1);
    const QPoint right(9, up ? 8 : 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawPolygon(QPolygon({apex, left, right}));
    const QPen grey(QColor(0x80, 0x80, 0x80), 1);
    const QPen white(Qt::white, 1);
    // Light falls from the upper left: the edges facing it are grey, the others white.
    p.setPen(grey);
    p.drawLine(left, apex);
    if (!up)
        p.drawLine(left, right);
    p.setPen(white);
    p.drawLine(apex, right);
    if (up)
        p.drawLine(left, right);
    return bitmap;
}

SortArrowHeader::SortArrowHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SortArrowHeader::setSortBitmaps(const QPixmap &up, const QPixmap &down)
{
    up_ = up;
    down_ = down;
    viewport()->update();
}

void SortArrowHeader::setSortColumn(int column, bool ascending)
{
    sortColumn_ = column;
    sortAscending_ = ascending;
    viewport()->update();
}

QPoint SortArrowHeader::arrowPosition(const QRect &cell, int textWidth, int arrowWidth)
{
    // The cell's right edge is the first pixel past it, as the title row measures it.
    const int right = cell.left() + cell.width();
    if (textWidth + arrowWidth + ArrowGap > cell.width())
        return {right - ArrowFromRight, cell.top() + ArrowTop};
    return {cell.left() + textWidth + ArrowGap, cell.top() + ArrowTop};
}

QString SortArrowHeader::title(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

void SortArrowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, FixedColour);
    painter->setPen(FixedLineColour);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString text = title(logicalIndex);
    const QFontMetrics metrics(font());
    QRect textRect = rect.adjusted(TextInsetSide, TextInsetTop, -TextInsetSide, 0);
    if (logicalIndex == sortColumn_) {
        const QPixmap &arrow = sortAscending_ ? up_ : down_;
        if (!arrow.isNull())
            painter->drawPixmap(arrowPosition(rect, metrics.horizontalAdvance(text), arrow.width()), arrow);
        textRect.adjust(0, 0, -ArrowTextRoom, 0);
    }
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    // Drawn as it stands: no accelerator prefix, an ellipsis where the rest would be cut.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      metrics.elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));
    painter->restore();
}

QSize SortArrowHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(title(logicalIndex)) + ArrowGap + ArrowSize + TextInsetSide + 1;
    return {width, std::max(18, metrics.height() + TextInsetTop + 2)};
}
