#include "Plugins/Perfuvaplan/TesterAutoseqList.h"

#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int RowHeight = 18;

class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), std::max(RowHeight, option.fontMetrics.height() + 2)};
    }
};

} // namespace

TesterAutoseqList::TesterAutoseqList(TTesterAutoseqFrame *frame, QWidget *parent)
    : QListWidget(parent)
    , frame_(frame)
{
    setObjectName("lstAutoSeq");
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void TesterAutoseqList::setMark(int row)
{
    if (row == mark_)
        return;
    mark_ = row;
    viewport()->update();
}

void TesterAutoseqList::startDrag(Qt::DropActions supportedActions)
{
    QListWidget::startDrag(supportedActions);
    frame_->lstAutoSeqEndDrag();
}

void TesterAutoseqList::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is always allowed; each position decides in dragMoveEvent.
    event->acceptProposedAction();
}

void TesterAutoseqList::dragMoveEvent(QDragMoveEvent *event)
{
    if (frame_->lstAutoSeqDragOver(event->source(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TesterAutoseqList::dragLeaveEvent(QDragLeaveEvent *event)
{
    frame_->lstAutoSeqEndDrag();
    event->accept();
}

void TesterAutoseqList::dropEvent(QDropEvent *event)
{
    // The frame copies the record itself; the list's own move of items must not happen.
    const QPoint point = event->position().toPoint();
    if (frame_->lstAutoSeqDragOver(event->source(), point)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        frame_->lstAutoSeqDragDrop(point);
    } else {
        event->ignore();
    }
    frame_->lstAutoSeqEndDrag();
}

void TesterAutoseqList::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (mark_ < 0 || mark_ >= count())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = visualItemRect(item(mark_));
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
