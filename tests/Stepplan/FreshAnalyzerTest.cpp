// A first download from an analyzer just reset, as a new user makes it, and the upload straight back:
// the real dialogs and boxes, no box on the way, nothing on screen that the analyzer never wrote,
// and the analyzer ends up holding what it served.

#include "tests/Stepplan/StepplanFixture.h"

#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/UnwrittenText.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace stepplantest;

namespace {

using kvtest::KeyedDialogs;
using namespace kvtest::transferwindows;

class FreshAnalyzerTest : public StepplanTest {
protected:
    void SetUp() override
    {
        StepplanTest::SetUp();
        installDefinitions();
        writeCompleteDataFolder();
        kvtest::chooseEthernet(simulator.address());
    }

    // Settings answered with Return (connect), the progress dialog left to the transfer.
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
    const auto served = simulator.images({"UIN", "ASQ"});

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame->BtnDownload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GASQ"}), simulator.commandsSince(0));
    EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame));
    for (const TInstr &entry : frame->instrTable)
        ASSERT_TRUE(entry.isEmpty());
    ASSERT_EQ(18, frame->lstIP->count());
    for (int i = 0; i < frame->lstIP->count(); ++i)
        EXPECT_EQ("<unused>", frame->lstIP->item(i)->text().toStdString()) << i;
    ASSERT_EQ(5, frame->LstUTS->topLevelItemCount());
    EXPECT_EQ("i. USER TESTER 1", frame->LstUTS->topLevelItem(0)->text(0).toStdString());

    EXPECT_EQ(KeyedDialogs::Events{}, transfer(frame->BtnUpload).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN", "PASQ"}), simulator.commandsSince(3));
    EXPECT_EQ(served, simulator.images({"UIN", "ASQ"}));
}
