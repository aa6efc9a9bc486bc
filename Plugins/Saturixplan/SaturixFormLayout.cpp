#include "Plugins/Saturixplan/SaturixFormLayout.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <QWidget>

void loadWindowPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section)
{
    const int height = ini.ReadInteger(section, "HEIGHT", -1);
    const int width = ini.ReadInteger(section, "WIDTH", -1);
    if (height != -1 && width != -1)
        form.resize(width, height);
    else
        form.resize(795, 590);
    const int top = ini.ReadInteger(section, "TOP", -1);
    const int left = ini.ReadInteger(section, "LEFT", -1);
    if (top != -1 && left != -1) {
        form.move(left, top);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    if (ini.ReadInteger(section, "WINDOWSTATE", 0) == 2)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void saveWindowPlacement(const QWidget &form, kv::TIniFile &ini, const std::string &section)
{
    const Qt::WindowStates state = form.windowState();
    const int windowState = state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0;
    ini.WriteInteger(section, "WINDOWSTATE", windowState);
    if (windowState != 0)
        return;
    ini.WriteInteger(section, "TOP", form.y());
    ini.WriteInteger(section, "LEFT", form.x());
    ini.WriteInteger(section, "HEIGHT", form.height());
    ini.WriteInteger(section, "WIDTH", form.width());
}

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
