#pragma once
// A plug-in inside the real host program. Each test gets a fresh program directory (also the current
// directory) with "Plugins" and "Data" folders; it puts built plug-in modules and shipped data files
// there, starts the real main window, which loads the modules as kv480pc does at start-up, and opens a
// plug-in's frame by pressing its home-screen button.
//
//     class MyPluginTest : public kvtest::PluginHostTest {};
//     TEST_F(MyPluginTest, ...)
//     {
//         installPlugin("Stepplan");
//         installShippedData({"*.in"});
//         startHost();
//         Tkv480Frame *frame = showPlugin("Autosequence\nEditor");
//         ...
//     }
//
// Link the test with kvtesthost and make it depend on the plug-in's target and on kvdata.

#include "Host/TMainWindow.h"
#include "Platform/Tkv480Frame.h"
#include "tests/support/TempDirTest.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QPushButton;

namespace kvtest {

// Plugins/<name>.so of the built program directory.
std::string builtPlugin(const std::string &name);

class PluginHostTest : public TempDirTest {
protected:
    // The fresh program directory with empty "Plugins" and "Data" folders; the host's unsaved-data
    // and error flags down.
    void SetUp() override;
    // Deletes the main window, which unloads the plug-ins, before the directory goes.
    void TearDown() override;

    // Copies the built module Plugins/<name>.so into the program directory's "Plugins" folder.
    void installPlugin(const std::string &name) const;
    // Copies any module (a test plug-in, for one) into the "Plugins" folder under its own file name.
    void installModule(const std::string &modulePath) const;
    // Copies the shipped data files that match the patterns (for instance "*.in") into "Data".
    void installShippedData(const QStringList &patterns) const;

    // Builds and shows the real main window; it loads every module of the "Plugins" folder.
    TMainWindow &startHost();
    // The home-screen button with this caption, or null.
    QPushButton *homeButton(const QString &caption) const;
    // Presses the home-screen button with this caption and returns the frame it brought to the front;
    // null (and a test failure) when there is no such button or no frame was shown.
    Tkv480Frame *showPlugin(const QString &caption);

    std::unique_ptr<TMainWindow> window;
};

} // namespace kvtest
