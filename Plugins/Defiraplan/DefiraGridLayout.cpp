#include "Plugins/Defiraplan/DefiraGridLayout.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "Plugins/Defiraplan/TDefInstr.h"

#include <QFontMetrics>
#include <algorithm>

void loadGridLayout(TkvStringGrid &grid, kv::TIniFile &ini)
{
    // Task and wave names take more room together than half a form gives: the columns past the
    // right edge are reached by scrolling sideways.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stored widths are kept where they show their texts; widths stored for another font, or
    // narrowed by hand, are widened as a first opening would have them.
    if (ini.ValueExists(grid.objectName().toStdString(), "COL_0_WIDTH"))
        grid.loadGridSettings(&ini);
    grid.growColumnsToContents();
    const int last = grid.ColCount() - 1;
    if (last < 0)
        return;
    const QFontMetrics metrics(grid.font());
    // Type names, wave names and tasks of 41 characters have room before any test or step shows
    // them, so steps added later are not cut and the columns fill the grid, the last one keeping its
    // own width.
    const auto longest = [&metrics](const std::vector<std::string> &names) {
        int width = 0;
        for (const std::string &name : names)
            width = std::max(width, metrics.horizontalAdvance(QString::fromLatin1(name.c_str())));
        return width + 12;
    };
    for (int col = 0; col < last; ++col) {
        const QString heading = grid.Cells(col, 0);
        int wanted = 0;
        if (heading == "Test Type")
            wanted = longest(TDefInstr::testTypeNames());
        else if (heading == "Wave")
            wanted = longest(TDefInstr::waveNames());
        else if (heading == "Task")
            wanted = metrics.averageCharWidth() * 41;
        grid.setColWidths(col, std::max(grid.ColWidths(col), wanted));
    }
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
