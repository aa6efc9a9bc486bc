#include "Plugins/Defiraplan/DefiraGridLayout.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"

#include <QFontMetrics>
#include <algorithm>

void loadGridLayout(TkvStringGrid &grid, kv::TIniFile &ini)
{
    if (ini.ValueExists(grid.objectName().toStdString(), "COL_0_WIDTH")) {
        grid.loadGridSettings(&ini);
        return;
    }
    grid.growColumnsToContents();
    const int last = grid.ColCount() - 1;
    if (last < 0)
        return;
    const QFontMetrics metrics(grid.font());
    // A task holds up to 41 characters: its column has room for them before any is shown, so the
    // columns fill the grid and the last one keeps its own width.
    for (int col = 0; col < last; ++col)
        if (grid.Cells(col, 0) == "Task")
            grid.setColWidths(col, std::max(grid.ColWidths(col), metrics.averageCharWidth() * 41));
    // The last column too: it keeps this width whenever the others fill the grid.
    int needed = metrics.horizontalAdvance(grid.Cells(last, 0)) + 8 + grid.sortUpBitmap().width() + 6;
    for (int row = 1; row < grid.RowCount(); ++row)
        needed = std::max(needed, metrics.horizontalAdvance(grid.Cells(last, row)) + 12);
    grid.setColWidths(last, std::max(grid.ColWidths(last), needed));
    grid.resizeLastCol();
}

int gridContentWidth(const TkvStringGrid &grid)
{
    int sum = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        sum += grid.ColWidths(col);
    return sum;
}
