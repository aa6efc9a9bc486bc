// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/RoundTrip.h): the 24 default sequences show as unused, and no page of them shows a
// byte the analyzer never wrote.

#include "Plugins/Guardplan/TSafetyAutoFrame.h"
#include "tests/support/PluginFrameFixture.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/UnwrittenText.h"

#include <QComboBox>
#include <QPushButton>

using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<kvtest::PluginFrameTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    writeFile("Data/safetyas.dat", kvtest::fileBytes(kvtest::fixturePath("Guardplan/safetyas-good.dat")));
    TSafetyAutoFrame frame(mainWindow.get(), &hostInfo, &hostPaths);
    frame.show();
    kvtest::expectRoundTrip(
        simulator, {&frame, frame.btnDownload, frame.btnUpload, "", {"GKVI", "GSAF"}, {"GKVI", "PSAF"}, {"SAF"}}, [&] {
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
        });
}
