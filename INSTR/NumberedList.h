#pragma once
// The frames' owner-drawn lists of sequences and procedures: fixed 16-pixel items, each drawn as its
// 1-based number and ". " at the left and its text at a fixed indent, "<unused>" items in silver
// whether selected or not.

#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QRect;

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

// A frame's list named `name` at a geometry, in 13-pixel "MS Sans Serif", its items painted by
// drawItem.
QListWidget *makeNumberedList(QWidget *parent, const char *name, const QRect &geometry,
                              OwnerDrawnListDelegate::DrawItem drawItem);

// Refills the list with the texts (Windows-1252) while its redrawing is held off. The current row
// stays where it was when the list still has it, else the first row is current.
void refillNumberedList(QListWidget &list, const std::vector<std::string> &texts);

// Draws item index of the list: the selection's brush, the number, and the text indented by the
// width of numberWidthText in the list's font.
void drawNumberedListItem(const QListWidget &list, QPainter &painter, int index, const QRect &rect, bool selected,
                          const QString &numberWidthText);
