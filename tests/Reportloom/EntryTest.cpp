// The built module Plugins/Reportloom.so: its seven exports loaded with dlopen as the host does, and
// the plug-in inside the real host program.

#include "tests/Reportloom/ReportloomFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/PluginHostFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

std::string builtModule()
{
    return kvtest::programDirPath("Plugins/Reportloom.so");
}

class Module {
public:
    Module() : handle_(dlopen(builtModule().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Module()
    {
        if (handle_)
            dlclose(handle_);
    }
    void *handle() const { return handle_; }
    template <typename F> F find(const char *name) const { return reinterpret_cast<F>(dlsym(handle_, name)); }

private:
    void *handle_;
};

TEST_F(ReportloomTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    Module module;
    ASSERT_NE(nullptr, module.handle()) << dlerror();
    auto initializeFunc = module.find<kvInitializeFunc>("initialize");
    auto setupFunc = module.find<kvSetupFunc>("setup");
    auto shutdownFunc = module.find<kvShutdownFunc>("pshutdown");
    auto mainFormFunc = module.find<kvMainFormFunc>("getMainForm");
    auto mainButtonFunc = module.find<kvMainButtonFunc>("getMainButton");
    auto configFormFunc = module.find<kvMainFormFunc>("getConfigForm");
    auto configButtonFunc = module.find<kvMainButtonFunc>("getConfigButton");
    ASSERT_TRUE(initializeFunc && setupFunc && shutdownFunc && mainFormFunc && mainButtonFunc && configFormFunc
                && configButtonFunc);
    EXPECT_EQ(nullptr, dlsym(module.handle(), "dateTimeKey")) << "nothing but the seven leaves the module";

    EXPECT_STREQ("Reportloom", initializeFunc("kv480pc"));
    EXPECT_EQ(-1, setupFunc(nullptr, &hostPaths));
    EXPECT_EQ(-1, setupFunc(&hostInfo, nullptr));
    EXPECT_EQ(0, setupFunc(&hostInfo, &hostPaths));
    EXPECT_STREQ("Test Report\nGenerator", mainButtonFunc());
    EXPECT_EQ(nullptr, configFormFunc());
    EXPECT_EQ(nullptr, configButtonFunc());
    {
        std::unique_ptr<Tkv480Frame> frame(mainFormFunc());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(frame->objectName(), "ReportloomFrame");
    }
    EXPECT_EQ(0, shutdownFunc());
}

class HostedTest : public kvtest::PluginHostTest {};

TEST_F(HostedTest, TheHostLoadsThePlugInAndShowsItsEmptyList)
{
    installPlugin("Reportloom");
    TMainWindow &window = startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Test Report\nGenerator");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame->objectName(), "ReportloomFrame");
    EXPECT_TRUE(frame->isVisible());
    auto *grid = kvtest::child<TkvStringGrid>(*frame, "sgReports");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(kvtest::child<QLabel>(*frame, "LabelTestRecCount")->text(), "");
    EXPECT_FALSE(kvtest::child<QToolButton>(*frame, "tbView")->isEnabled());
    EXPECT_FALSE(kvtest::child<QAction>(*frame, "pmSelectAll")->isEnabled());

    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window.frmHome->isVisible());
}

} // namespace
