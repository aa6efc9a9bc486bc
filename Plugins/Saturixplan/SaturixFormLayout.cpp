/*
 * Fills and sizes the Saturix test grids. fillTestGrid writes one row per display-list entry below
 * the heading row while redraws are suspended, then calls fitGridToContents. fitGridToContents
 * raises the grid's minimum width until the last column can show its widest text whole.
 */
#include "Plugins/Saturixplan/SaturixFormLayout.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "INSTR/RedrawSuspension.h"
#include "Platform/AnsiText.h"

#include <QScrollBar>
#include <algorithm>

void fitGridToContents(TkvStringGrid &grid)
{
    grid.growColumnsToContents();
    const int last = grid.ColCount() - 1;
    if (last < 0)
        return;
    const QFontMetrics metrics(grid.font());
    // The cell's margins as growColumnsToContents counts them.
    int lastWidth = metrics.horizontalAdvance(grid.Cells(last, 0)) + 7;
    for (int row = 1; row < grid.RowCount(); ++row)
        lastWidth = std::max(lastWidth, metrics.horizontalAdvance(grid.Cells(last, row)) + 7);
    // The sum is the last column's widest text, plus the widths the other columns already have,
    // plus the scroll bar and both frame edges. The minimum only ever grows.
    int needed = lastWidth;
    for (int col = 0; col < last; ++col)
        needed += grid.ColWidths(col);
    needed += grid.verticalScrollBar()->sizeHint().width() + 2 * grid.frameWidth();
    grid.setMinimumWidth(std::max(grid.minimumWidth(), needed));
}

void fillTestGrid(TkvStringGrid &grid, const std::vector<Tsatinstr> &tests)
{
    const RedrawSuspension quiet(&grid);
    const int count = grid.getDispLstSize();
    grid.setRowCount(count + 1);
    if (count == 0)
        grid.setRowCells(1, {"", "", ""});
    for (int i = 0; i < count; ++i) {
        const int d = grid.getDispLst(i);
        // Display entries are indexes into tests, and the number shown is 1-based, so entry 4
        // shows "5".
        const Tsatinstr &test = tests[std::size_t(d)];
        grid.setRowCells(i + 1, {QString::number(unsigned(d) + 1), kv::fromAnsi(test.getTestTypeName()),
                                 kv::fromAnsi(test.getTask())});
    }
    fitGridToContents(grid);
}
