// The MUP window and the Export button's steps after the link check: the save dialog, the
// download against the simulated analyzer, the file byte for byte, Cancel, a file that cannot be
// made, and presses that come while a generation runs.

#include "INSTR/Progress.h"
#include "Platform/Clock.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"
#include "Plugins/Importbridge/Export/TmupExport.h"
#include "tests/ImportbridgeExport/ExportFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Usability.h"
#include "tests/support/WriteFault.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdio>
#include <gtest/gtest.h>

using namespace exporttest;
using importbridge::TGenerateMup;
using importbridge::TmupExport;

namespace {

std::vector<std::string> splitLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(bytes.substr(from, at - from));
    if (from < bytes.size())
        lines.push_back(bytes.substr(from)); // a last line without its CR LF
    return lines;
}

// Ten records: the fixture's two, again and again.
std::vector<TEST_REC> tenRecords()
{
    const std::vector<TEST_REC> two = fixtureRecords();
    std::vector<TEST_REC> records;
    for (int i = 0; i < 10; ++i)
        records.push_back(two[i % 2]);
    return records;
}

// Runs action once the generation has made `after` lines, from the event loop the generation runs.
void whenLinesMade(TGenerateMup &window, int after, std::function<void()> action)
{
    QObject::connect(window.ProgressBarGen, &QProgressBar::valueChanged, &window, [after, action](int value) {
        if (value == after)
            QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
    });
}

// Calls back when a MUP window is shown, just before its generation starts.
class OnMupWindowShown : public QObject {
public:
    explicit OnMupWindowShown(std::function<void(TGenerateMup &)> action) : action_(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~OnMupWindowShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *window = qobject_cast<TGenerateMup *>(watched))
                action_(*window);
        return false;
    }

private:
    std::function<void(TGenerateMup &)> action_;
};

class GenerateMupTest : public ExportTest {
protected:
    void TearDown() override
    {
        kv::resetClock();
        ExportTest::TearDown();
    }

    // The save dialog answered with a file name, or cancelled with an empty one.
    static kvtest::ModalScript::Action saveAs(const std::string &file, std::string *proposed = nullptr,
                                              std::string *folder = nullptr)
    {
        return [file, proposed, folder](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            EXPECT_EQ(dialog.windowTitle(), "Save Reroduvi32 MUP file");
            EXPECT_EQ(dialog.defaultSuffix(), "mup");
            if (proposed)
                *proposed = dialog.findChild<QLineEdit *>("fileNameEdit")->text().toStdString();
            if (folder)
                *folder = dialog.directory().absolutePath().toStdString();
            if (file.empty()) {
                d.reject();
                return;
            }
            dialog.selectFile(QString::fromStdString(file));
            d.accept();
        };
    }
};

} // namespace

TEST_F(GenerateMupTest, AnExportWritesTheMupFileByteForByte)
{
    Simulator simulator;
    simulator.loadFixtures(2, 3);
    kv::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(17, 8, 59)); });
    QDir().mkpath(QString::fromStdString(path("Reroduvi32/DN0003")));
    QWidget window;
    TmupExport exporter(&window);

    std::string proposed, folder;
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", saveAs(path("export.mup"), &proposed, &folder));
    dialogs.expect("TfrmProgress");
    EXPECT_TRUE(exporter.exportTestRecords(simulator.link(), &hostInfo, path("Reroduvi32/DN0003")));
    dialogs.verify();

    EXPECT_EQ(proposed, "03041708.mup");
    EXPECT_EQ(folder + "/", path("Reroduvi32/DN0003/"));
    EXPECT_EQ(readFile("export.mup"), fixtureBytes("export-2.mup"));
    EXPECT_EQ(simulator.log(), (std::vector<std::string>{"GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}));

    TGenerateMup *mup = exporter.mupWindow();
    ASSERT_NE(mup, nullptr);
    EXPECT_EQ(mup->windowTitle(), "Generating MUP file");
    EXPECT_TRUE(mup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(mup->LabelDesc->text(), "Reroduvi32 MUP file generation finished.");
    EXPECT_EQ(mup->ProgressBarGen->value(), 2);
    EXPECT_TRUE(mup->BtnOK->isEnabled());
    EXPECT_FALSE(mup->BtnCancel->isEnabled());
    mup->BtnOK->click();
    EXPECT_FALSE(mup->isVisible()) << "OK hides the window; the next export replaces it";
}

TEST_F(GenerateMupTest, CancellingTheSaveDialogDownloadsNothing)
{
    Simulator simulator;
    simulator.loadFixtures(2, 3);
    TmupExport exporter(nullptr);
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", saveAs(""));
    EXPECT_FALSE(exporter.exportTestRecords(simulator.link(), &hostInfo, path("gone")));
    dialogs.verify();
    EXPECT_TRUE(simulator.log().empty());
    EXPECT_EQ(exporter.mupWindow(), nullptr);
}

TEST_F(GenerateMupTest, EveryLineEndsWithTheEndItemAndCrLf)
{
    TGenerateMup window(nullptr, fixtureSources(), tenRecords());
    window.show();
    ASSERT_TRUE(window.generateMupFile(path("ten.mup")));
    const std::string bytes = readFile("ten.mup");
    ASSERT_EQ(bytes.substr(bytes.size() - 5), "\"~\"\r\n");
    const std::vector<std::string> lines = splitLines(bytes);
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(lines[i].size() - 4), ",\"~\"") << i;
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << i;
        EXPECT_NE(lines[i].find("\"END OF KV480 RECORD " + std::to_string(i + 1) + "\",\"~\""), std::string::npos);
    }
}

TEST_F(GenerateMupTest, CancelAfterThreeOfTenRecordsLeavesTheFileUntouched)
{
    writeFile("kept.mup", "an earlier export");
    TGenerateMup window(nullptr, fixtureSources(), tenRecords());
    window.show();
    EXPECT_EQ(window.ProgressBarGen->maximum(), 10);
    EXPECT_FALSE(window.BtnOK->isEnabled());
    whenLinesMade(window, 3, [&window] { window.BtnCancel->click(); });
    EXPECT_FALSE(window.generateMupFile(path("kept.mup")));
    EXPECT_EQ(window.lines().size(), 3u);
    EXPECT_EQ(readFile("kept.mup"), "an earlier export");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QDir(QString::fromStdString(dir())).entryList(QDir::Files), QStringList{"kept.mup"})
        << "no temporary file left behind";
}

TEST_F(GenerateMupTest, AFileThatCannotBeMadeIsReportedAndTheWindowStaysAsItWas)
{
    TGenerateMup window(nullptr, fixtureSources(), fixtureRecords());
    window.show();
    const std::string target = path("no such folder/x.mup");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot create file \"" + target + "\".\ncannot create a temporary file in " + path("no such folder") +
                     ": No such file or directory",
                 "Generating MUP file", kv::MB_ICONSTOP);
    EXPECT_FALSE(window.generateMupFile(target));
    boxes.verify();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.BtnCancel->isEnabled());
    EXPECT_FALSE(window.BtnOK->isEnabled());
    EXPECT_EQ(window.LabelDesc->text(), "Generating Reroduvi32 MUP file. Please wait.");
}

TEST_F(GenerateMupTest, PressesDuringAGenerationNeverDeleteTheRunningWindow)
{
    Simulator simulator;
    simulator.loadFixtures(10, 3);
    std::vector<std::uint8_t> records;
    for (const TEST_REC &record : tenRecords()) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(&record);
        records.insert(records.end(), bytes, bytes + sizeof record);
    }
    simulator.analyzer.setImage("REC", records);
    auto window = std::make_unique<QWidget>();
    auto exporter = std::make_unique<TmupExport>(window.get());

    // A second Export while the first generates is refused (no save dialog), and the first writes
    // its file whole.
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", saveAs(path("first.mup")));
    dialogs.expect("TfrmProgress");
    bool secondExport = true;
    auto second = std::make_unique<OnMupWindowShown>([&](TGenerateMup &mup) {
        whenLinesMade(mup, 4, [&] { secondExport = exporter->exportTestRecords(simulator.link(), &hostInfo, ""); });
    });
    EXPECT_TRUE(exporter->exportTestRecords(simulator.link(), &hostInfo, ""));
    dialogs.verify();
    EXPECT_FALSE(secondExport);
    EXPECT_EQ(splitLines(readFile("first.mup")).size(), 10u);

    // Closing the window during the next generation only cancels it; the window goes afterwards.
    kvtest::ModalScript again;
    again.expect("QFileDialog", saveAs(path("second.mup")));
    again.expect("TfrmProgress");
    bool closeRequested = false;
    second.reset();
    OnMupWindowShown close([&](TGenerateMup &mup) {
        whenLinesMade(mup, 2, [&] {
            closeRequested = true;
            exporter->cancelGeneration();
        });
    });
    EXPECT_FALSE(exporter->exportTestRecords(simulator.link(), &hostInfo, ""));
    again.verify();
    EXPECT_TRUE(closeRequested);
    EXPECT_FALSE(exists("second.mup"));
    exporter.reset();
    window.reset();
}

TEST_F(GenerateMupTest, TheWindowShowsEveryTextWholeRunningAndFinished)
{
    TGenerateMup window(nullptr, fixtureSources(), tenRecords());
    window.show();
    window.ProgressBarGen->setValue(3);
    EXPECT_EQ(kvtest::usabilityProblems(window), std::vector<std::string>{});
    ASSERT_TRUE(window.generateMupFile(path("ten.mup")));
    EXPECT_EQ(kvtest::usabilityProblems(window), std::vector<std::string>{});
}

// The three tables of a download land together or none does. When one cannot be written it is
// reported and the copies an earlier download left (files that would otherwise be read) are removed;
// the MUP file still names the steps from this download's tables in memory.
TEST_F(GenerateMupTest, StepsAreNamedFromThisDownloadEvenWhenItsTablesCannotBeWritten)
{
    const kvtest::WriteFault faults[] = {
        {"the procedures meet a size limit that the MUP file fits", 100000, nullptr, "Data/testProc.tmp"},
        {"a folder where the master table belongs", 0, "Data/mit.tmp", "Data/mit.tmp"},
    };
    for (const kvtest::WriteFault &fault : faults) {
        SCOPED_TRACE(fault.name);
        Simulator simulator;
        simulator.loadFixtures(2, 3);
        for (const char *table : {"Data/testProc.tmp", "Data/mit.tmp", "Data/pit.tmp"})
            writeFile(table, "earlier");
        std::remove(path("steps.mup").c_str());
        TmupExport exporter(nullptr);
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", saveAs(path("steps.mup")));
        dialogs.expect("TfrmProgress");
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not write " + path(fault.failed) + ".", "File Error", kv::MB_ICONWARNING);
        {
            const kvtest::WriteFaultScope scope(fault, dir());
            ASSERT_TRUE(scope.active());
            EXPECT_TRUE(exporter.exportTestRecords(simulator.link(), &hostInfo, ""));
        }
        boxes.verify();
        dialogs.verify();
        EXPECT_EQ(readFile("steps.mup"), fixtureBytes("export-2.mup"));
        for (const char *table : {"Data/testProc.tmp", "Data/mit.tmp", "Data/pit.tmp"})
            EXPECT_FALSE(exists(table)) << table;
    }
}
