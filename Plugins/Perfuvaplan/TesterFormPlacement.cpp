#include "Plugins/Perfuvaplan/TesterFormPlacement.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"

#include <QScrollBar>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void loadFormPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section, QSize defaultSize)
{
    const int top = ini.ReadInteger(section, "TOP", -1);
    const int left = ini.ReadInteger(section, "LEFT", -1);
    int height = ini.ReadInteger(section, "HEIGHT", -1);
    int width = ini.ReadInteger(section, "WIDTH", -1);
    if (height == -1 || width == -1) {
        height = defaultSize.height();
        width = defaultSize.width();
    }
    // A size below the form's minimum or beyond any screen is a damaged setting, not a wish.
    const QSize minimum = form.minimumSize();
    form.resize(std::clamp(width, minimum.width(), 20000), std::clamp(height, minimum.height(), 20000));
    if (top == -1 || left == -1) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            form.move(screen->availableGeometry().center() - form.rect().center());
    } else {
        form.move(left, top);
    }
    if (ini.ReadInteger(section, "WINDOWSTATE", 0) == 2)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void saveFormPlacement(const QWidget &form, kv::TIniFile &ini, const std::string &section)
{
    const Qt::WindowStates state = form.windowState();
    const int code = (state & Qt::WindowMaximized) ? 2 : (state & Qt::WindowMinimized) ? 1 : 0;
    if (code == 0) {
        ini.WriteInteger(section, "TOP", form.y());
        ini.WriteInteger(section, "LEFT", form.x());
        ini.WriteInteger(section, "HEIGHT", form.height());
        ini.WriteInteger(section, "WIDTH", form.width());
    }
    ini.WriteInteger(section, "WINDOWSTATE", code);
}

int gridFittingWidth(const TkvStringGrid &grid)
{
    const QFontMetrics metrics(grid.font());
    int width = 0;
    for (int col = 0; col + 1 < grid.ColCount(); ++col)
        width += grid.ColWidths(col);
    const int last = grid.ColCount() - 1;
    // The heading as the grid sizes headings (room for the sort arrow), the cells as it sizes cells.
    int lastWidth = 3 + metrics.horizontalAdvance(grid.Cells(last, 0)) + 8 + grid.sortUpBitmap().width() + 3;
    for (int row = 1; row < grid.RowCount(); ++row)
        lastWidth = std::max(lastWidth, metrics.horizontalAdvance(grid.Cells(last, row)) + 3 + 3 + 1);
    return width + lastWidth + grid.verticalScrollBar()->sizeHint().width() + 2 * grid.frameWidth() + 2;
}
