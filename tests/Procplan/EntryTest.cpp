// The built module Plugins/Procplan.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Procplan/ProcplanFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <dlfcn.h>

using namespace procplantest;

namespace {

constexpr char ButtonCaption[] = "Test Procedure\nEditor";
constexpr char ClearQuestion[] = "Are you sure you want to clear this Test Procedure?\nThis operation cannot be undone.";

// The module, loaded as the host would load it.
class Module {
public:
    Module() : handle_(dlopen(kvtest::builtPlugin("Procplan").c_str(), RTLD_NOW | RTLD_LOCAL)) {}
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

} // namespace

TEST_F(ProcplanTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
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
    EXPECT_EQ(nullptr, dlsym(module.handle(), "printTestProcedure")) << "nothing but the seven leaves the module";

    EXPECT_STREQ("Test Procedure Editor", initializeFunc("kv480pc"));
    EXPECT_EQ(-1, setupFunc(nullptr, &hostPaths));
    EXPECT_EQ(-1, setupFunc(&hostInfo, nullptr));
    EXPECT_EQ(0, setupFunc(&hostInfo, &hostPaths));
    EXPECT_STREQ(ButtonCaption, mainButtonFunc());
    EXPECT_EQ(nullptr, configFormFunc());
    EXPECT_EQ(nullptr, configButtonFunc());
    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes);
        std::unique_ptr<Tkv480Frame> frame(mainFormFunc());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(500, kvtest::child<QListWidget>(*frame, "lstTP")->count());
    }
    EXPECT_EQ(0, shutdownFunc());
}

class HostedTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installPlugin("Procplan");
        installShippedData({"*.in"});
    }
};

TEST_F(HostedTest, TheHostLoadsThePlugInShowsItsFrameAndAsksBeforeDroppingAClear)
{
    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes); // the frame is built at start-up
        expectEmptyFolderBoxes(boxes); // and loads again when its button shows it
        startHost();
        QPointer<Tkv480Frame> frame = showPlugin(ButtonCaption);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("ProcplanFrame", frame->objectName());
    }
    QPointer<Tkv480Frame> frame = window->findChild<Tkv480Frame *>("ProcplanFrame");
    ASSERT_NE(nullptr, frame);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ClearQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        boxes.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                     "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        // A procedure in use, so that the clear changes something.
        auto *procplan = static_cast<TProcplanFrame *>(frame.data());
        procplan->testProcedures[0] = procedure("MAINS", {1});
        procplan->BtnBackupClick();
        procplan->lstTP->setCurrentRow(0);
        kvtest::child<QPushButton>(*frame, "BtnTPClear")->click();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());

    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    EXPECT_EQ(162130u, readFile("Data/testProc.asq").size());

    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
    EXPECT_EQ(nullptr, frame) << "the host deleted the frame when it unloaded the plug-in";
}
