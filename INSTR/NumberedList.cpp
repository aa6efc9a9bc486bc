/*
 * Gives the frames' lists a delegate that hands each item's painting to a function the frame
 * supplies. makeNumberedList installs that delegate on a new list, and the frame's function calls
 * drawNumberedListItem. refillNumberedList replaces the items and keeps the current row where it
 * can.
 */
#include "INSTR/NumberedList.h"

#include "INSTR/FrameParts.h"
#include "INSTR/RedrawSuspension.h"
#include "Platform/AnsiText.h"

#include <QListWidget>
#include <QPainter>

namespace {

const QColor Silver(192, 192, 192);

} // namespace

OwnerDrawnListDelegate::OwnerDrawnListDelegate(QObject *parent, DrawItem drawItem)
    : QStyledItemDelegate(parent)
    , drawItem_(std::move(drawItem))
{
}

void OwnerDrawnListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The handler may change the painter's font, pen or brush; restoring them keeps those changes
    // out of the next item's painting.
    painter->save();
    drawItem_(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
    painter->restore();
}

QSize OwnerDrawnListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the height is fixed at 16 pixels; the width still comes from the base delegate.
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
}

QListWidget *makeNumberedList(QWidget *parent, const char *name, const QRect &geometry,
                              OwnerDrawnListDelegate::DrawItem drawItem)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setFont(msSansSerif(13));
    list->setUniformItemSizes(true);
    list->setItemDelegate(new OwnerDrawnListDelegate(list, std::move(drawItem)));
    return list;
}

void refillNumberedList(QListWidget &list, const std::vector<std::string> &texts)
{
    // The row is read before clear(), because clear() loses the current row.
    const int remembered = list.currentRow();
    const RedrawSuspension redrawOff(&list);
    list.clear();
    for (const std::string &text : texts)
        list.addItem(kv::fromAnsi(text));
    // Example: with row 5 current and three new texts, row 0 becomes current.
    list.setCurrentRow(remembered >= 0 && remembered < list.count() ? remembered : 0);
}

void drawNumberedListItem(const QListWidget &list, QPainter &painter, int index, const QRect &rect, bool selected,
                          const QString &numberWidthText)
{
    const QFontMetrics metrics(list.font());
    // The indent comes from one sample text, not from each number, so every row's text starts at
    // the same x whatever its number's digits.
    const int numberWidth = metrics.horizontalAdvance(numberWidthText);
    const QPalette &palette = list.palette();
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    const QListWidgetItem *item = list.item(index);
    const QString text = item ? item->text() : QString();
    QColor colour = selected ? Qt::white : Qt::black;
    // The silver colour is set after the selection colour, so it wins even on a selected row.
    if (text == QLatin1String(UnusedItemText))
        colour = Silver;
    painter.setFont(list.font());
    painter.setPen(colour);
    const int baseline = rect.top() + metrics.ascent();
    painter.drawText(rect.left(), baseline, QString::number(index + 1) + ". ");
    painter.drawText(rect.left() + numberWidth, baseline, text);
}
