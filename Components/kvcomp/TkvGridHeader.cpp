/*
 * Sets up the grid's header so that its sections can be clicked and resized but not moved. Each
 * section is painted through DrawCell as row 0 with the fixed state.
 */
#include "Components/kvcomp/TkvGridHeader.h"

#include "Components/kvcomp/TkvStringGrid.h"

#include <QPainter>

TkvGridHeader::TkvGridHeader(TkvStringGrid &grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(4);
}

void TkvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The save/restore pair keeps the pen, font and clipping that DrawCell sets from carrying over
    // into the next section.
    painter->save();
    grid_.DrawCell(*painter, logicalIndex, 0, rect, TkvStringGrid::gdFixed);
    painter->restore();
}
