// Two plug-ins inside the real host, each with its own claim on the unsaved-data flag: the host asks
// before closing while either has unsaved data.

#include "Host/HostRecords.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr char CloseQuestion[] = "There is data that has not been saved.\nAre you sure you want to close the program?";

class PluginClaimsTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installModule(KV_TEST_PLUGIN_DIR "/GoodA.so");
        installModule(KV_TEST_PLUGIN_DIR "/GoodB.so");
        startHost();
    }

    // Opens the plug-in's frame, presses one of its buttons and returns to the home screen.
    void press(const char *plugin, const char *button)
    {
        Tkv480Frame *frame = showPlugin(QString(plugin) + "\nPlug-in");
        ASSERT_NE(nullptr, frame);
        kvtest::child<QPushButton>(*frame, button)->click();
        kvtest::child<QPushButton>(*frame, "btnReturn")->click();
    }

    // Closes the main window, answering No to the question when it comes; whether it was asked.
    bool closeAsks()
    {
        if (hostInfo.dataNotSaved == 0) {
            // No question may come: the script fails on any box.
            kvtest::MessageBoxScript none;
            EXPECT_TRUE(window->close());
            return false;
        }
        kvtest::MessageBoxScript question;
        question.expect(CloseQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        EXPECT_FALSE(window->close());
        return true;
    }
};

TEST_F(PluginClaimsTest, TheHostAsksWhileEitherPlugInHoldsUnsavedData)
{
    press("GoodA", "btnEdit");
    press("GoodB", "btnEdit");
    press("GoodA", "btnSave");
    EXPECT_TRUE(closeAsks()) << "GoodB has not saved";
    EXPECT_TRUE(window->isVisible());

    press("GoodB", "btnSave");
    EXPECT_FALSE(closeAsks());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PluginClaimsTest, SavingOnePlugInTwiceDoesNotLowerTheOthersClaim)
{
    press("GoodB", "btnEdit");
    press("GoodA", "btnSave");
    press("GoodA", "btnEdit");
    press("GoodA", "btnSave");
    press("GoodA", "btnSave");
    EXPECT_TRUE(closeAsks());
    press("GoodB", "btnSave");
    EXPECT_FALSE(closeAsks());
}

} // namespace
