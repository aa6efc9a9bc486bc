// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/RoundTrip.h): the six default sequences replace what the PC held, each page shows
// nothing the analyzer never wrote.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "tests/support/RoundTrip.h"
#include "tests/support/UnwrittenText.h"

#include <QComboBox>
#include <QPushButton>

using namespace cardioplantest;

using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<FrameTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    installFile(sampleRecords());
    build();
    kvtest::expectRoundTrip(
        simulator, {frame.get(), frame->btnDownload, frame->btnUpload, "", {"GKVI", "GECG"}, {"GKVI", "PECG"}, {"ECG"}},
        [&] {
            const std::vector<std::uint8_t> served = simulator.analyzer.image("ECG");
            EXPECT_EQ(std::string(served.begin(), served.end()), table());
            ASSERT_EQ(6, frame->sequenceSelector->count());
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ("0" + std::to_string(i + 1) + " - (unused) - ", item(i));
                frame->sequenceSelector->setCurrentIndex(i);
                EXPECT_EQ(std::vector<std::string>{}, steps()) << "sequence " << i + 1;
                EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame)) << "sequence " << i + 1;
            }
        });
}
