/*
 * Fills the host records a plug-in frame is built from: SetUp adds a Data folder, a sized main
 * window and a home frame named frmHome, then points the records at them, the link holder and the
 * default port.
 */
#include "tests/support/PluginFrameFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kvtest {

void PluginFrameTest::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    mainWindow = std::make_unique<QWidget>();
    mainWindow->resize(792, 570);
    homeFrame = new Tkv480Frame(mainWindow.get());
    homeFrame->setObjectName("frmHome");
    hostInfo.homeFrame = homeFrame;
    hostInfo.mainWindow = mainWindow.get();
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = kvDefaultPort;
}

void PluginFrameTest::TearDown()
{
    mainWindow.reset();
    TempDirTest::TearDown();
}

} // namespace kvtest
