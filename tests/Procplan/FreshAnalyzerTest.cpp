// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/RoundTrip.h): the 500 test procedures show as unused.

#include "tests/Procplan/ProcplanFixture.h"

#include "tests/support/RoundTrip.h"

#include <QListWidget>
#include <QPushButton>

using namespace procplantest;

using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<ProcplanTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    installDefinitions();
    writeCompleteDataFolder();
    auto frame = makeFrame();
    kvtest::expectRoundTrip(simulator,
                            {frame.get(), frame->BtnDownload, frame->BtnUpload, "", {"GKVI", "GUIN", "GASQ", "GTSP"},
                             {"GKVI", "PUIN", "PASQ", "PTSP"}, {"UIN", "ASQ", "TSP"}},
                            [&] {
                                ASSERT_EQ(500, frame->lstTP->count());
                                for (int i = 0; i < frame->lstTP->count(); ++i)
                                    EXPECT_EQ("<unused>", frame->lstTP->item(i)->text().toStdString()) << i;
                            });
}
