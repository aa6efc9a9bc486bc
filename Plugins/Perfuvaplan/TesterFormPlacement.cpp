#include "Plugins/Perfuvaplan/TesterFormPlacement.h"

#include "Platform/TIniFile.h"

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
