/*
 * Restores and saves a form's size, position and maximized state under one ini section, with the
 * same keys in both directions. WINDOWSTATE 2 stands for maximized, 1 for minimized and 0 for
 * normal.
 */
#include "Plugins/Saturixplan/SaturixWindowPlacement.h"

#include "Platform/TIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void loadWindowPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section)
{
    const int height = ini.ReadInteger(section, "HEIGHT", -1);
    const int width = ini.ReadInteger(section, "WIDTH", -1);
    // A value of -1 marks a missing key. Both sizes must be present, or the form gets 795 by 590.
    if (height != -1 && width != -1)
        form.resize(width, height);
    else
        form.resize(795, 590);
    const int top = ini.ReadInteger(section, "TOP", -1);
    const int left = ini.ReadInteger(section, "LEFT", -1);
    // Without a stored position, the form is centred on the primary screen's available area using
    // the size just set, so the resize must come first.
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
    // A maximized or minimized form writes only its state, so the size and position saved last
    // time stay in the file.
    if (windowState != 0)
        return;
    ini.WriteInteger(section, "TOP", form.y());
    ini.WriteInteger(section, "LEFT", form.x());
    ini.WriteInteger(section, "HEIGHT", form.height());
    ini.WriteInteger(section, "WIDTH", form.width());
}
