// A first download from an analyzer just reset, as a new user makes it, and the upload straight back:
// the real dialogs and boxes, no box on the way but the download's own question, the boxes showing
// the default limits, and the analyzer ends up holding what it served.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/UnwrittenText.h"

#include <QPushButton>

using namespace limitplantest;

namespace {

using kvtest::KeyedDialogs;
using namespace kvtest::transferwindows;

constexpr char Question[] = "Download Safety Limits?";

class FreshAnalyzerTest : public LimitplanTest {
protected:
    void SetUp() override
    {
        LimitplanTest::SetUp();
        // What the PC held before: other limits than the analyzer's, so that the download shows.
        writeTables(tablesOf([](int i) { return i + 1; }));
        kvtest::chooseEthernet(simulator.address());
    }

    kvtest::LoopbackAnalyzer simulator{kvsim::Memory::Fresh};
};

} // namespace

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    auto frame = makeFrame();
    showActive(*frame);
    const auto served = simulator.images({"LIM"});

    const KeyedDialogs::Outcome down = KeyedDialogs::run(
        {KeyedDialogs::returned(Question), KeyedDialogs::returned(Settings), KeyedDialogs::leftAlone(Progress)},
        [&] { frame->btnDownload->click(); });
    ASSERT_EQ(1u, down.boxes.size());
    EXPECT_EQ(0u, down.boxes[0].rfind(Question, 0)) << "only the question: " << down.boxes[0];
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GLIM"}), simulator.commandsSince(0));
    EXPECT_EQ(frame->defaultTables, frame->currentTables);
    EXPECT_EQ("2.0", box(*frame, "txt601_ir_L1L2")->text().toStdString());
    EXPECT_EQ("15000", box(*frame, "txt610_3")->text().toStdString());
    EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame));

    EXPECT_EQ(KeyedDialogs::Events{},
              KeyedDialogs::run({KeyedDialogs::returned(Settings), KeyedDialogs::leftAlone(Progress)},
                                [&] { frame->btnUpload->click(); })
                  .boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PLIM"}), simulator.commandsSince(2));
    EXPECT_EQ(served, simulator.images({"LIM"}));
}
