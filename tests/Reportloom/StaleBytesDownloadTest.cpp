// Downloads from an analyzer that sends bytes nobody asked for (more than it was asked, or the rest
// of a download the user cancelled) write the very files of a clean download, through the real
// settings and progress dialogs and the real worker.

#include "tests/Reportloom/ReportloomFixture.h"

#include "INSTR/Progress.h"
#include "tests/support/MessageBoxScript.h"

#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

const char *const downloadedFiles[] = {"Data/kvi.dat", "Data/rec.dat", "Data/pdi.dat", "Data/mit.tmp", "Data/pit.tmp"};

class StaleBytesDownloadTest : public ReportloomTest, public ::testing::WithParamInterface<Carrier> {
protected:
    // Presses Download with the settings dialog aimed at the analyzer; whileShown runs in the
    // progress dialog's loop.
    void pressDownload(TReportloomFrame &frame, const Simulator &analyzer,
                       const std::function<void(TfrmProgress &)> &whileShown = {})
    {
        kvtest::ModalScript dialogs;
        analyzer.expectSettings(dialogs);
        dialogs.expect("TfrmProgress", [whileShown](QDialog &d) {
            if (whileShown)
                whileShown(static_cast<TfrmProgress &>(d));
        });
        frame.BtnDownloadClick();
        dialogs.verify();
    }

    // The five files a download writes, then gone, so that the next download must write them anew.
    std::map<std::string, std::string> takeFiles()
    {
        std::map<std::string, std::string> files;
        for (const char *file : downloadedFiles) {
            files[file] = exists(file) ? readFile(file) : "(none)";
            std::filesystem::remove(path(file));
        }
        return files;
    }

    // The files of a download from a clean analyzer holding the fixtures.
    std::map<std::string, std::string> cleanFiles()
    {
        Simulator clean(GetParam());
        clean.loadFixtures(3, 7);
        auto frame = makeFrame();
        pressDownload(*frame, clean);
        EXPECT_EQ(clean.analyzer.commandLog(), (std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN", "GPRI"}));
        return takeFiles();
    }
};

TEST_P(StaleBytesDownloadTest, AnAnalyzerThatSaysMoreThanAskedGivesTheFilesOfACleanOne)
{
    const auto clean = cleanFiles();
    ASSERT_EQ(clean.at("Data/pit.tmp").size(), 65472u);

    Simulator talkative(GetParam());
    talkative.loadFixtures(3, 7);
    kvsim::Faults faults;
    faults.extraAfterReply = 5000;
    talkative.analyzer.setFaults(faults);
    auto frame = makeFrame();
    pressDownload(*frame, talkative);

    EXPECT_EQ(takeFiles(), clean);
    EXPECT_EQ(frame->recordCount(), 3);
    EXPECT_EQ(frame->itemCount(), 7);
}

// The user cancels near the end of the proprietary table and downloads again: on a serial line
// the analyzer has sent the rest of that table meanwhile, and it waits at the port.
TEST_P(StaleBytesDownloadTest, ADownloadRightAfterACancelledOneGivesTheFilesOfACleanOne)
{
    const auto clean = cleanFiles();

    Simulator analyzer(GetParam());
    analyzer.loadFixtures(3, 7);
    // Blocks a little apart, so that the cancel lands inside the table's last dozen.
    kvsim::Faults faults;
    faults.answerDelayMs = 5;
    analyzer.analyzer.setFaults(faults);
    auto frame = makeFrame();
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
        // The bar stands at 95 when the proprietary table is asked for, then runs from 50 to 90.
        pressDownload(*frame, analyzer, [](TfrmProgress &progress) {
            enum class Step { Before, TableAskedFor, Cancelled };
            auto step = std::make_shared<Step>(Step::Before);
            QObject::connect(progress.transferProgress, &QProgressBar::valueChanged, &progress,
                             [&progress, step](int value) {
                                 if (*step == Step::Before && value == 95)
                                     *step = Step::TableAskedFor;
                                 if (*step == Step::TableAskedFor && value >= 88 && value < 95) {
                                     *step = Step::Cancelled;
                                     progress.btnCancel->click();
                                 }
                             });
        });
        boxes.verify();
    }
    analyzer.analyzer.setFaults({});
    // The user takes a moment; the analyzer has finished the table by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    takeFiles();
    pressDownload(*frame, analyzer);

    EXPECT_EQ(takeFiles(), clean);
    EXPECT_EQ(analyzer.analyzer.commandLog(),
              (std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN", "GPRI", "GKVI", "GREC", "GPDI", "GUIN", "GPRI"}));
}

INSTANTIATE_TEST_SUITE_P(Carriers, StaleBytesDownloadTest, ::testing::Values(Carrier::Tcp, Carrier::Pty),
                         [](const auto &info) { return info.param == Carrier::Tcp ? "Tcp" : "Pty"; });

} // namespace
