// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/RoundTrip.h): the free instruction table and the unused autosequences show as such.

#include "tests/Stepplan/StepplanFixture.h"

#include "tests/support/RoundTrip.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace stepplantest;

using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<StepplanTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    installDefinitions();
    writeCompleteDataFolder();
    auto frame = makeFrame();
    kvtest::expectRoundTrip(simulator,
                            {frame.get(), frame->BtnDownload, frame->BtnUpload, "", {"GKVI", "GUIN", "GASQ"},
                             {"GKVI", "PUIN", "PASQ"}, {"UIN", "ASQ"}},
                            [&] {
                                for (const TInstr &entry : frame->instrTable)
                                    ASSERT_TRUE(entry.isEmpty());
                                ASSERT_EQ(18, frame->lstIP->count());
                                for (int i = 0; i < frame->lstIP->count(); ++i)
                                    EXPECT_EQ("<unused>", frame->lstIP->item(i)->text().toStdString()) << i;
                                ASSERT_EQ(5, frame->LstUTS->topLevelItemCount());
                                EXPECT_EQ("i. USER TESTER 1", frame->LstUTS->topLevelItem(0)->text(0).toStdString());
                            });
}
