// The built module Plugins/Reportloom.so: its seven exports loaded with dlopen as the host does, and
// the plug-in inside the real host program.

#include "tests/Reportloom/ReportloomFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "Platform/Printer.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/PluginModule.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

TEST_F(ReportloomTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    // An empty error string means the module loaded and its entries were found.
    kvtest::PluginModule module("Reportloom");
    ASSERT_EQ("", module.error());
    // The entries are checked against the plug-in's name, its two-line caption and the fixture's
    // host info and paths.
    kvtest::expectPluginEntries(module, "Reportloom", "Test Report\nGenerator", hostInfo, hostPaths);
    {
        // The frame is destroyed at the end of this block, before shutdown is called.
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(frame->objectName(), "ReportloomFrame");
    }
    // Shutdown must return 0.
    EXPECT_EQ(0, module.pshutdown());
}

class HostedTest : public kvtest::PluginHostTest {};

TEST_F(HostedTest, TheHostLoadsThePlugInAndShowsItsEmptyList)
{
    installPlugin("Reportloom");
    TMainWindow &window = startHost();
    // The QPointer becomes null if the host deletes the frame, so the checks below never touch a
    // deleted widget.
    QPointer<Tkv480Frame> frame = showPlugin("Test Report\nGenerator");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame->objectName(), "ReportloomFrame");
    EXPECT_TRUE(frame->isVisible());
    auto *grid = kvtest::child<TkvStringGrid>(*frame, "sgReports");
    // With no records the grid has two rows and the cell at column 1, row 1 is empty. After three
    // records arrive it has four rows.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(kvtest::child<QLabel>(*frame, "LabelTestRecCount")->text(), "");
    // View and Select All stay disabled while there is nothing to view or select.
    EXPECT_FALSE(kvtest::child<QToolButton>(*frame, "tbView")->isEnabled());
    EXPECT_FALSE(kvtest::child<QAction>(*frame, "pmSelectAll")->isEnabled());

    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    // Exit hides the frame and brings back the host's home frame.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window.frmHome->isVisible());
}

// What a technician does in the running program: download the analyzer's records, view them all and
// print the reports, here to a PDF file. The plug-in's own module draws every window.
TEST_F(HostedTest, RecordsDownloadedInTheHostAreViewedAndPrintedToPdf)
{
    installPlugin("Reportloom");
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Test Report\nGenerator");
    ASSERT_NE(nullptr, frame);
    // The simulator lives only for this test and serves three records and seven items over TCP.
    Simulator simulator(Carrier::Tcp);
    simulator.loadFixtures(3, 7);
    {
        kvtest::ModalScript dialogs;
        simulator.expectSettings(dialogs);
        // The progress dialog is left to finish on its own.
        dialogs.expect("TfrmProgress", [](QDialog &) {});
        kvtest::child<QPushButton>(*frame, "BtnDownload")->click();
        dialogs.verify();
    }
    auto *grid = kvtest::child<TkvStringGrid>(*frame, "sgReports");
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(kvtest::child<QLabel>(*frame, "LabelTestRecCount")->text(), "3 Test Reports");

    // All records are selected, so View opens every one of them.
    kvtest::child<QAction>(*frame, "pmSelectAll")->trigger();
    kvtest::child<QToolButton>(*frame, "tbView")->click();
    QWidget *viewer = nullptr;
    // The viewer is found among top-level widgets by its object name. If several match, the last
    // visible one is used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "TestReportDisplayForm" && w->isVisible())
            viewer = w;
    ASSERT_NE(nullptr, viewer) << "View opens a report window";
    // The memo's text is read through its plainText property, so its widget class need not be
    // known here.
    const QString shown = kvtest::child<QWidget>(*viewer, "MemoDisplay")->property("plainText").toString();
    // Both device IDs must appear in the viewer's text. On failure, the first 400 characters are
    // printed.
    EXPECT_TRUE(shown.contains("Device ID: AB12")) << shown.left(400).toStdString();
    EXPECT_TRUE(shown.contains("Device ID: CD34"));

    const std::string pdf = path("reports.pdf");
    // The print goes to a PDF file, and the previous printer is restored afterwards.
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    {
        kvtest::ModalScript dialogs;
        // The print dialog is accepted with OK.
        dialogs.expectResult("QPrintDialog", kv::mrOk);
        kvtest::child<QAction>(*viewer, "tbPrint")->trigger();
        dialogs.verify();
    }
    kv::setCurrentPrinter(std::move(previous));
    const std::string bytes = readFile("reports.pdf");
    EXPECT_EQ(0u, bytes.rfind("%PDF", 0));
    std::size_t pages = 0;
    // The match includes the newline, so "/Type /Pages" is not counted as a page. Each match
    // starts the next search one byte further on.
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    // Three records must give at least three pages.
    EXPECT_GE(pages, 3u) << "each record starts on a page of its own";
    viewer->close();
}

} // namespace
