// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/RoundTrip.h): no box but the download's own question, and the boxes show the
// default limits.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "tests/support/RoundTrip.h"

#include <QPushButton>

using namespace limitplantest;

using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<LimitplanTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    // What the PC held before: other limits than the analyzer's, so that the download shows.
    writeTables(tablesOf([](int i) { return i + 1; }));
    auto frame = makeFrame();
    showActive(*frame);
    kvtest::expectRoundTrip(simulator,
                            {frame.get(), frame->btnDownload, frame->btnUpload, "Download Safety Limits?",
                             {"GKVI", "GLIM"}, {"GKVI", "PLIM"}, {"LIM"}},
                            [&] {
                                EXPECT_EQ(frame->defaultTables, frame->currentTables);
                                EXPECT_EQ("2.0", box(*frame, "txt601_ir_L1L2")->text().toStdString());
                                EXPECT_EQ("15000", box(*frame, "txt610_3")->text().toStdString());
                            });
}
