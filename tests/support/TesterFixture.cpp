/*
 * Provides helpers for the tester plug-in tests: byte-string conversions, a patterned image, and
 * writers that place the instrument's two files below the program directory. TesterTransfers takes
 * the host's serial link holder into use when it is built. It queues the settings dialog, and
 * optionally the progress dialog, that a transfer shows into a ModalScript. The scripted progress
 * dialog gets a timer that calls during() about every millisecond while the dialog's events are
 * processed.
 */
#include "tests/support/TesterFixture.h"

#include "Communications/VSIcommClass.h"
#include "INSTR/Progress.h"
#include "Platform/Paths.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace kvtest {

std::string text(const std::vector<std::uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string countingImage(std::size_t size)
{
    std::string image(size, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = char(i * 13 % 251);
    return image;
}

std::string recordBytes(const TTesterAutoseqFrame &frame)
{
    std::string bytes;
    for (const TesterRecord &r : frame.records)
        bytes.append(r.begin(), r.end());
    return bytes;
}

TesterFrameTest::TesterFrameTest(TesterInstrument instrument)
    : instrument(std::move(instrument))
{
}

TesterFrameTest::~TesterFrameTest() = default;

// The test's program directory is its working directory: the file's Windows path resolved there is
// the path below the program directory that the plug-in opens.
void TesterFrameTest::writeAutoSeqFile(const std::string &bytes) const
{
    writeFile(kv::winPath(instrument.autoSeqFile), bytes);
}

void TesterFrameTest::writeTableFile(const std::string &bytes) const
{
    writeFile(kv::winPath(instrument.tableFile), bytes);
}

TesterTransfers::TesterTransfers(VSIcommClass &holder)
{
    EXPECT_NE(nullptr, holder.acquire(VSIcommClass::Serial)) << "a holder in use, to see whether it is released";
}

void TesterTransfers::expectSettings(ModalScript &dialogs)
{
    dialogs.expect("TcomSelectFrm", link.connect());
}

void TesterTransfers::expectTransfer(ModalScript &dialogs, std::function<void(TfrmProgress &)> during, bool progress)
{
    expectSettings(dialogs);
    if (!progress)
        return;
    dialogs.expect("TfrmProgress", [during](QDialog &d) {
        if (!during)
            return;
        auto &dialog = static_cast<TfrmProgress &>(d);
        // Parented to the dialog, so the timer stops and is destroyed together with it; the lambda
        // captures the dialog by reference for that reason.
        auto *timer = new QTimer(&dialog);
        QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, during] { during(dialog); });
        timer->start(1);
    });
}

} // namespace kvtest
