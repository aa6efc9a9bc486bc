/*
 * Owns one TMainWindow for the stage's life and closes it on destruction. Frames are reached by
 * clicking home-screen buttons of matching caption. TfrHome::frameOf maps a plug-in's button to
 * its frame, and goHome hides those frames.
 */
#include "tools/screenshots/Stage.h"

#include "Host/PluginLoader.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"

#include <QPushButton>

namespace kvshots {

Stage::Stage()
    : window_(std::make_unique<TMainWindow>())
{
}

void Stage::reportLoaderError()
{
    ::reportLoaderError("Could not load Module .\\Plugins\\Example.so");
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
    // The frame is looked up before any click, so nothing is clicked when it is absent.
    if (!frame)
        return nullptr;
    // Every button with that caption is clicked, not only the first.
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
