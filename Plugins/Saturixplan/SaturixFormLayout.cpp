#include "Plugins/Saturixplan/SaturixFormLayout.h"

#include "Components/kvcomp/TkvStringGrid.h"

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
    int needed = lastWidth;
    for (int col = 0; col < last; ++col)
        needed += grid.ColWidths(col);
    needed += grid.verticalScrollBar()->sizeHint().width() + 2 * grid.frameWidth();
    grid.setMinimumWidth(std::max(grid.minimumWidth(), needed));
}
