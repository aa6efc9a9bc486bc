#pragma once
// The title row of the equipment grids: silver cells, the title left and top aligned with an
// ellipsis where it does not fit, and on the sort column a small arrow beside the title (at the
// cell's right edge when title and arrow do not fit side by side).

#include <QHeaderView>
#include <QPixmap>

// The 10 x 10 sort arrows: a silver triangle pointing up (or down) with a grey edge on its upper left
// and a white one on its lower right, on a transparent background.
QPixmap sortArrowBitmap(bool up);

class SortArrowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SortArrowHeader(QWidget *parent);

    // The owner's arrows, drawn as they are.
    void setSortBitmaps(const QPixmap &up, const QPixmap &down);
    // The column that shows the arrow (-1 or a column the grid lacks: none) and its direction.
    void setSortColumn(int column, bool ascending);
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }

    // Where the arrow of a title of the given text width goes in a cell rectangle.
    static QPoint arrowPosition(const QRect &cell, int textWidth, int arrowWidth);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // Room for the title beside its arrow, and the title row's height.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QString title(int logicalIndex) const;

    QPixmap up_;
    QPixmap down_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};
