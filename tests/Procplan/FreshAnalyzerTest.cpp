// A first download from an analyzer just reset, as a new user makes it, and the upload straight back:
// the real dialogs and boxes, no box on the way, nothing on screen that the analyzer never wrote,
// and the analyzer ends up holding what it served.

#include "tests/Procplan/ProcplanFixture.h"

#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/UnwrittenText.h"

#include <QListWidget>
#include <QPushButton>

using namespace procplantest;

namespace {

using kvtest::KeyedDialogs;
using namespace kvtest::transferwindows;

class FreshAnalyzerTest : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        installDefinitions();
        writeCompleteDataFolder();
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
    auto frame = makeFrame();
    const std::vector<std::string> images = {"UIN", "ASQ", "TSP"};
    const auto served = simulator.images(images);

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame->BtnDownload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ", "GTSP"}), simulator.commandsSince(0));
    EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame));
    ASSERT_EQ(500, frame->lstTP->count());
    for (int i = 0; i < frame->lstTP->count(); ++i)
        EXPECT_EQ("<unused>", frame->lstTP->item(i)->text().toStdString()) << i;

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame->BtnUpload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ", "PTSP"}), simulator.commandsSince(4));
    EXPECT_EQ(served, simulator.images(images));
}
