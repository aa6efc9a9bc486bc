// The host's forms as the screenshot program shows them: the main window with its menus, the home
// screen, the error log, the about box, the splash screen and the backup dialogs.

#include "Host/TBackupRestoreForm.h"
#include "Host/TBkupCommentsForm.h"
#include "Host/TMainWindow.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

using kvshots::framed;
using kvshots::grabbed;
using kvshots::Stage;

// The main window with one of its menus dropped down.
QPixmap withMenu(TMainWindow &w, QMenu *menu)
{
    QPixmap window = framed(w);
    const QPoint at = w.baseMenu->actionGeometry(menu->menuAction()).bottomLeft() + QPoint(0, 24 + 1);
    menu->popup(w.mapToGlobal(at));
    kvshots::paintPopup(window, at, *menu);
    menu->hide();
    return window;
}

std::vector<kvshots::View> views()
{
    return {
        // The home screen as a start without loader errors leaves it.
        {"MainWindow-HomeScreen", [](Stage &s) { return framed(s.window()); }, true},
        {"MainWindow", [](Stage &s) { return framed(s.window()); }},
        {"MainWindow-ToolsMenu", [](Stage &s) { return withMenu(s.mainWindow(), s.mainWindow().MenuToolsTitle); }},
        {"MainWindow-HelpMenu", [](Stage &s) { return withMenu(s.mainWindow(), s.mainWindow().MenuHelpTitle); }},
        {"TfrHome", [](Stage &s) { return grabbed(*s.mainWindow().frmHome); }},
        {"TerrorForm", [](Stage &) { return framed(*errorForm); }},
        {"TfrmAbout", [](Stage &s) { TfrmAbout about(&s.mainWindow()); return framed(about); }},
        {"TfrmAbout-More",
         [](Stage &s) {
             TfrmAbout about(&s.mainWindow());
             kvshots::settle(about);
             about.BtnMore->click();
             return framed(about);
         }},
        {"TsplashScreen", [](Stage &) { TsplashScreen splash; return grabbed(splash); }},
        {"TBackupRestoreForm",
         [](Stage &s) {
             TBackupRestoreForm form(&s.mainWindow());
             form.ListBoxFiles->setCurrentRow(1);
             return framed(form);
         }},
        {"TBkupCommentsForm",
         [](Stage &s) {
             TBkupCommentsForm form(&s.mainWindow());
             form.EditComments->setText("before import");
             return framed(form);
         }},
    };
}

// The screenshot fixture is the program directory itself: settings, backups, equipment list.
const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views, {{"Host/screenshots", ""}}};

} // namespace
