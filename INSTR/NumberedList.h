#pragma once
// The frames' owner-drawn lists of sequences and procedures: fixed 16-pixel items, each drawn as its
// 1-based number and ". " at the left and its text at a fixed indent, "<unused>" items in silver
// whether selected or not.

#include <QStyledItemDelegate>
#include <functional>

class QListWidget;

inline constexpr char UnusedItemText[] = "<unused>";

// Hands every item's painting to the frame's own draw handler.
class OwnerDrawnListDelegate : public QStyledItemDelegate {
public:
    using DrawItem = std::function<void(QPainter &painter, int index, const QRect &rect, bool selected)>;

    OwnerDrawnListDelegate(QObject *parent, DrawItem drawItem);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    DrawItem drawItem_;
};

// Draws item index of the list: the selection's brush, the number, and the text indented by the
// width of numberWidthText in the list's font.
void drawNumberedListItem(const QListWidget &list, QPainter &painter, int index, const QRect &rect, bool selected,
                          const QString &numberWidthText);
