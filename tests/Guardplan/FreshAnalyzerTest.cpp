// A first download from an analyzer just reset, as a new user makes it, and the upload straight back:
// the real dialogs and boxes, no box on the way, nothing on screen that the analyzer never wrote,
// and the analyzer ends up holding what it served.

#include "Plugins/Guardplan/TSafetyAutoFrame.h"
#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/PluginFrameFixture.h"
#include "tests/support/UnwrittenText.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using kvtest::KeyedDialogs;
using namespace kvtest::transferwindows;

class FreshAnalyzerTest : public kvtest::PluginFrameTest {
protected:
    void SetUp() override
    {
        PluginFrameTest::SetUp();
        writeFile("Data/safetyas.dat", kvtest::fileBytes(kvtest::fixturePath("Guardplan/safetyas-good.dat")));
        kvtest::chooseEthernet(simulator.address());
    }

    static KeyedDialogs::Outcome transfer(QPushButton *button)
    {
        return KeyedDialogs::run({KeyedDialogs::returned(Settings), KeyedDialogs::leftAlone(Progress)},
                                 [button] { button->click(); });
    }

    kvtest::LoopbackAnalyzer simulator{kvsim::Memory::Fresh};
};

} // namespace

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    TSafetyAutoFrame frame(mainWindow.get(), &hostInfo, &hostPaths);
    frame.show();
    const auto served = simulator.images({"SAF"});

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame.btnDownload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GSAF"}), simulator.commandsSince(0));
    ASSERT_EQ(24, frame.sequenceSelector->count());
    for (int i = 0; i < frame.sequenceSelector->count(); ++i) {
        const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
        EXPECT_EQ(number + " - (unused) - ", frame.sequenceSelector->itemText(i).toStdString());
    }
    // Each sequence on its page, as a user picks it.
    for (int i = 0; i < frame.sequenceSelector->count(); ++i) {
        frame.sequenceSelector->setCurrentIndex(i);
        frame.sequenceSelectorChange();
        EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(frame)) << "sequence " << i + 1;
    }

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame.btnUpload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PSAF"}), simulator.commandsSince(2));
    EXPECT_EQ(served, simulator.images({"SAF"}));
}
