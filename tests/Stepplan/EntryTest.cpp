// The built module Plugins/Stepplan.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Stepplan/StepplanFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <dlfcn.h>

using namespace stepplantest;

namespace {

std::string builtModule()
{
    return kvtest::programDirPath("Plugins/Stepplan.so");
}

// The module, loaded once for the process as the host would load it.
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

QPushButton *pluginButton(TMainWindow &window)
{
    for (QPushButton *button : window.frmHome->findChildren<QPushButton *>())
        if (button->text() == "Autosequence\nEditor")
            return button;
    return nullptr;
}

} // namespace

TEST_F(StepplanTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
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
    EXPECT_EQ(nullptr, dlsym(module.handle(), "romanNumeral")) << "nothing but the seven leaves the module";

    EXPECT_STREQ("AutoSequence Instruction Editor", initializeFunc("kv480pc"));
    EXPECT_STREQ("AutoSequence Instruction Editor", initializeFunc(""));
    EXPECT_EQ(-1, setupFunc(nullptr, &hostPaths));
    EXPECT_EQ(-1, setupFunc(&hostInfo, nullptr));
    EXPECT_EQ(0, setupFunc(&hostInfo, &hostPaths));
    EXPECT_STREQ("Autosequence\nEditor", mainButtonFunc());
    EXPECT_EQ(nullptr, configFormFunc());
    EXPECT_EQ(nullptr, configButtonFunc());

    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes);
        std::unique_ptr<Tkv480Frame> frame(mainFormFunc());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(18, kvtest::child<QListWidget>(*frame, "lstIP")->count());
        EXPECT_EQ(5, kvtest::child<QTreeWidget>(*frame, "LstUTS")->topLevelItemCount());
    }
    EXPECT_EQ(0, shutdownFunc());
    EXPECT_EQ(0, shutdownFunc());
}

class HostedTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Plugins"))));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(builtModule()), QString::fromStdString(path("Plugins/Stepplan.so"))));
        hostInfo.dataNotSaved = 0;
    }
};

TEST_F(HostedTest, TheHostLoadsThePlugInShowsItsFrameAndAsksBeforeDroppingEdits)
{
    kvtest::MessageBoxScript boxes;
    StepplanTest::expectEmptyFolderBoxes(boxes); // the frame is built while the host loads
    auto window = std::make_unique<TMainWindow>();
    boxes.verify();
    QPushButton *button = pluginButton(*window);
    ASSERT_NE(nullptr, button);

    Tkv480Frame *frame = window->findChild<Tkv480Frame *>("AutoSeqEditFrame");
    ASSERT_NE(nullptr, frame);
    {
        kvtest::MessageBoxScript reload; // every showing reloads the files
        reload.expect("Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.",
                      "Instruction List Error", kv::MB_ICONSTOP);
        reload.expect("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                      "Test Procedure Error", kv::MB_ICONSTOP);
        reload.expect("Warning!! Corrupt Inspection Procedure List\nPlease restore the list from the KV480.",
                      "Inspection Procedure Error", kv::MB_ICONSTOP);
        reload.expect("Warning!! One or more corrupt User Tester Sequences detected.\nPlease restore the list "
                      "from the KV480.",
                      "User Tester Sequences Error", kv::MB_ICONSTOP);
        window->show();
        button->click();
    }
    EXPECT_TRUE(frame->isVisible());

    // An edit raises the host's flag; the host then asks, and No keeps the program open.
    kvtest::child<QListWidget>(*frame, "lstIP")->setCurrentRow(2);
    {
        kvtest::MessageBoxScript question;
        question.expect("Are you sure you want to clear this Autosequence?\nThis operation cannot be undone.",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        question.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        kvtest::child<QPushButton>(*frame, "BtnIPClear")->click();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        window->close();
    }
    EXPECT_TRUE(window->isVisible());

    // Returning home saves: the flag drops and the home frame is in front.
    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    EXPECT_TRUE(exists("Data/mit.dat"));
    EXPECT_TRUE(exists("Data/usertester5.asq"));

    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
    window.reset();
}
