#pragma once
// A plug-in's frame outside the host: each test gets a fresh program directory (also the current
// directory) with a "Data" folder, and the host records a plug-in receives, with a main window and
// a home frame for the frame to return to and an unused link holder.
//
//     class MyFrameTest : public kvtest::PluginFrameTest {};
//     TEST_F(MyFrameTest, ...)
//     {
//         TProcplanFrame frame(nullptr, &hostInfo, &hostPaths);
//         ...
//     }

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "tests/support/TempDirTest.h"

#include <QWidget>
#include <memory>

namespace kvtest {

class PluginFrameTest : public TempDirTest {
protected:
    void SetUp() override;
    // Deletes the main window, and the home frame with it, before the directory goes.
    void TearDown() override;

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    std::unique_ptr<QWidget> mainWindow;
    Tkv480Frame *homeFrame = nullptr; // owned by mainWindow
};

} // namespace kvtest
