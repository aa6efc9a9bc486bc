#pragma once
// The header row of a TkvStringGrid. It paints each heading through the grid's DrawCell, as row 0,
// so that the owner's drawing hook sees the header like any other cell.

#include <QHeaderView>

class TkvStringGrid;

class TkvGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TkvGridHeader(TkvStringGrid &grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TkvStringGrid &grid_;
};
