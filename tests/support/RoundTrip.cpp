/*
 * Drives a download and the upload straight back through the real dialogs and checks each half.
 * keyedTransfer appends the settings and progress windows to a caller's own windows and clicks the
 * button under KeyedDialogs::run. expectRoundTrip notes the analyzer's images and command-log
 * length before each half, so each comparison sees only what that half caused.
 */
#include "tests/support/RoundTrip.h"

#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/UnwrittenText.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace kvtest {

KeyedDialogs::Outcome keyedTransfer(QAbstractButton &button, std::vector<KeyedDialogs::Window> first,
                                    const std::vector<KeyedDialogs::Window> &after)
{
    first.push_back(KeyedDialogs::returned(transferwindows::Settings));
    first.push_back(KeyedDialogs::leftAlone(transferwindows::Progress));
    first.insert(first.end(), after.begin(), after.end());
    return KeyedDialogs::run(first, [&button] { button.click(); });
}

void expectRoundTrip(LoopbackAnalyzer &simulator, const RoundTrip &trip, const std::function<void()> &afterDownload)
{
    // The images captured before the download are what the analyzer must hold again after the
    // upload.
    const auto served = simulator.images(trip.images);
    const std::size_t start = simulator.analyzer.commandLog().size();

    std::vector<KeyedDialogs::Window> question;
    if (!trip.question.empty())
        question.push_back(KeyedDialogs::returned(trip.question));
    const KeyedDialogs::Events downBoxes = keyedTransfer(*trip.download, question).boxes;
    // Fatal, so downBoxes[0] below is read only when exactly one box, the question, was shown.
    ASSERT_EQ(question.size(), downBoxes.size()) << "boxes of the download: " << ::testing::PrintToString(downBoxes);
    if (!question.empty()) {
        // rfind from position 0 is a prefix test: the box text must begin with the question title
        // followed by "|".
        EXPECT_EQ(0u, downBoxes[0].rfind(trip.question + "|", 0)) << "only the question: " << downBoxes[0];
    }
    EXPECT_EQ(trip.downloadCommands, simulator.commandsSince(start));
    EXPECT_EQ(std::vector<std::string>{}, unwrittenBytesShown(*trip.screen));
    // This runs between the halves, so the plug-in's own checks see the downloaded state before
    // the upload.
    if (afterDownload)
        afterDownload();

    const std::size_t uploadStart = simulator.analyzer.commandLog().size();
    // The upload may show no box at all.
    EXPECT_EQ(KeyedDialogs::Events{}, keyedTransfer(*trip.upload).boxes);
    EXPECT_EQ(trip.uploadCommands, simulator.commandsSince(uploadStart));
    EXPECT_EQ(served, simulator.images(trip.images));
}

} // namespace kvtest
