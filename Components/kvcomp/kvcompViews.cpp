// The shared string grid as the screenshot program shows it.

#include "Components/kvcomp/TkvStringGrid.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

namespace {

// A grid of sample rows sorted by its second column, three rows selected, the current row framed.
QPixmap sampleGrid()
{
    TkvStringGrid grid;
    grid.setObjectName("sgSamples");
    grid.resize(520, 200);
    grid.setColCount(4);
    const QStringList headings = {"No.", "Device ID", "Description", "Result"};
    for (int col = 0; col < 4; ++col)
        grid.setCells(col, 0, headings[col]);
    grid.setRowCount(9);
    for (int row = 1; row <= 8; ++row) {
        grid.addDispLst(row - 1);
        grid.setRowCells(row, {QString::number(row), QString("DEV%1").arg(1000 + row * 37),
                               row % 2 ? "Infusion pump" : "Patient monitor", row % 3 ? "PASS" : "FAIL"});
    }
    grid.setSelLstSize();
    grid.sortCol = 1;
    for (int row : {2, 3, 6})
        grid.selectRow(row);
    grid.setRow(3);
    return kvshots::grabbed(grid);
}

std::vector<kvshots::View> views()
{
    return {
        {"TkvStringGrid", [](kvshots::Stage &) { return sampleGrid(); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
