#include "tools/screenshots/Stage.h"

#include "Host/TMainWindow.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"

#include <QPushButton>

namespace kvshots {

Stage::Stage()
    : window_(std::make_unique<TMainWindow>())
{
}

void Stage::reportLoaderError()
{
    reportError("Could not load Module .\\Plugins\\Example.so");
    reportError("If this error has appeared more than once,");
    reportError("please contact your sales and support representitive.");
    window_->panel(0)->setText("Loader Error <Double Click For Details>");
}

Stage::~Stage()
{
    window_->close();
}

QWidget &Stage::window()
{
    return *window_;
}

TMainWindow &Stage::mainWindow()
{
    return *window_;
}

QWidget *Stage::openFrame(const QString &homeButton, const char *frameName)
{
    auto *frame = window_->findChild<QWidget *>(frameName);
    if (!frame)
        return nullptr;
    for (QPushButton *button : window_->frmHome->findChildren<QPushButton *>())
        if (button->text() == homeButton)
            button->click();
    return frame;
}

void Stage::goHome()
{
    for (QPushButton *button : pluginButtons())
        TfrHome::frameOf(button)->hide();
    window_->frmHome->show();
}

std::vector<QPushButton *> Stage::pluginButtons() const
{
    std::vector<QPushButton *> buttons;
    for (QPushButton *button : window_->frmHome->findChildren<QPushButton *>())
        if (TfrHome::frameOf(button))
            buttons.push_back(button);
    return buttons;
}

} // namespace kvshots
