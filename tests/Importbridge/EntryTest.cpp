// The built module Plugins/Importbridge.so: its seven exports, loaded with dlopen as the host does,
// and the plug-in inside the real host program.

#include "tests/Importbridge/ImportbridgeFixture.h"

#include "Platform/HostRecords.h"
#include "Platform/PluginExports.h"
#include "Platform/TIniFile.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QApplication>
#include <QPushButton>
#include <dlfcn.h>

using namespace importbridgetest;

namespace {

class Module {
public:
    Module() : handle_(dlopen(kvtest::programDirPath("Plugins/Importbridge.so").c_str(), RTLD_NOW | RTLD_LOCAL)) {}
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

QWidget *converterWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "TReroduviForm")
            return w;
    return nullptr;
}

} // namespace

TEST_F(ImportbridgeTest, TheModuleExportsTheSevenEntries)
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
    ASSERT_TRUE(initializeFunc && setupFunc && shutdownFunc && mainFormFunc && mainButtonFunc && configFormFunc &&
                configButtonFunc);
    EXPECT_STREQ("Importbridge", initializeFunc("kv480pc"));
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    EXPECT_EQ(-1, setupFunc(nullptr, &hostPaths));
    EXPECT_EQ(-1, setupFunc(&hostInfo, nullptr));
    EXPECT_EQ(0, setupFunc(&hostInfo, &hostPaths));
    EXPECT_STREQ("Importbridge", mainButtonFunc());
    EXPECT_EQ(nullptr, configFormFunc());
    EXPECT_EQ(nullptr, configButtonFunc());
    {
        std::unique_ptr<Tkv480Frame> frame(mainFormFunc());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("TImportbridgeFrame", frame->objectName());
        EXPECT_EQ(QSize(809, 546), frame->size());
    }
    EXPECT_EQ(0, shutdownFunc());
}

class HostedTest : public kvtest::PluginHostTest {};

TEST_F(HostedTest, TheHostShowsTheWindowAndUnloadingSavesItsSettings)
{
    installPlugin("Importbridge");
    startHost();
    {
        kvtest::MessageBoxScript boxes; // no Reroduvi32 anywhere the test can see
        boxes.expect("Could not find medTester 5000 export files.\nPlease use the Browse button to select the "
                     "Reroduvi32 directory.",
                     "Reroduvi32 directory not found", kv::MB_ICONWARNING);
        Tkv480Frame *frame = showPlugin("Importbridge");
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("TImportbridgeFrame", frame->objectName());
    }
    QWidget *converter = converterWindow();
    ASSERT_NE(nullptr, converter);
    EXPECT_TRUE(converter->isVisible());
    EXPECT_TRUE(converter->windowFlags() & Qt::WindowStaysOnTopHint);
    window.reset(); // unloads the plug-in with the window open
    const kv::TIniFile ini(path("Importbridge.ini"));
    EXPECT_TRUE(ini.ValueExists("Paths", "ReroduviDirectory"));
    EXPECT_EQ(1, ini.ReadInteger("IMPORT_OPTIONS", "DOWNLOAD_INSTR", -1));
    EXPECT_EQ(1068u, readFile("Data/senConvert.dat").size());
}
