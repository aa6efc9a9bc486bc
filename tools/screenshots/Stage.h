#pragma once
// What the views draw on: the program's main window with the built plug-ins loaded, first as a start
// without loader errors leaves it, then as a user meets it after one plug-in failed to load (its
// error in the error log and waiting in the message panel). A plug-in's views reach their frame as a
// user does, through its button on the home screen.

#include <QString>
#include <memory>
#include <vector>

class QPushButton;
class QWidget;
class TMainWindow;

namespace kvshots {

class Stage {
public:
    // Loads the plug-ins from the Plugins folder of the program directory.
    Stage();
    ~Stage();
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    QWidget &window();
    TMainWindow &mainWindow();

    // The sample loader error: a plug-in that could not be loaded.
    void reportLoaderError();

    // Brings the frame of the given object name to the front with the home-screen button of the given
    // caption; nullptr when no loaded plug-in placed such a frame.
    QWidget *openFrame(const QString &homeButton, const char *frameName);

    // Hides every plug-in frame: the home screen is in front again.
    void goHome();

    // The home screen's button of each loaded plug-in, in the order they were placed.
    std::vector<QPushButton *> pluginButtons() const;

private:
    std::unique_ptr<TMainWindow> window_;
};

} // namespace kvshots
