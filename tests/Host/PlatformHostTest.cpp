// The host services of the platform library: processes, log lines, shell and help, window-update
// locking, the clipboard, the base frame and the QPrinter backend.

#include "Platform/Clipboard.h"
#include "Platform/LogFile.h"
#include "Platform/Printer.h"
#include "Platform/Process.h"
#include "Platform/Shell.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/WindowUpdate.h"
#include "tests/support/ModalScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Watchdog.h"

#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using PlatformHostTest = kvtest::TempDirTest;

std::vector<std::string> splitNul(const std::string &bytes)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') {
            parts.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

TEST_F(PlatformHostTest, ArgumentsWithBlanksAndQuotesReachTheProgramUnchanged)
{
    const std::vector<std::string> args = {
        path("out.bin"), "two words", "\"double\" quotes", "'single'", "$HOME `id` ; rm -rf x", "back\\slash", "",
        "tab\there"};
    kv::Process p = kv::startProcess(KV_ARGDUMP, args);
    ASSERT_TRUE(p.started()) << p.error();
    EXPECT_EQ(static_cast<int>(args.size()) - 1, p.waitForExit());
    EXPECT_EQ(static_cast<int>(args.size()) - 1, p.waitForExit()) << "a second wait gives the same status";
    EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), splitNul(readFile("out.bin")));
}

TEST_F(PlatformHostTest, ProgramBesideTheHostComesBeforePath)
{
    ASSERT_TRUE(QFile::copy(KV_ARGDUMP, QString::fromStdString(path("true"))));
    EXPECT_EQ(path("true"), kv::findProgram("true"));
    kv::Process beside = kv::startProcess("true", {path("beside.bin"), "x"});
    ASSERT_TRUE(beside.started());
    EXPECT_EQ(1, beside.waitForExit());
    EXPECT_TRUE(exists("beside.bin"));
}

TEST_F(PlatformHostTest, ProgramsOnPathAndTheirExitStatus)
{
    kv::Process ok = kv::startProcess("true", {});
    ASSERT_TRUE(ok.started());
    EXPECT_EQ(0, ok.waitForExit());
    kv::Process failed = kv::startProcess("false", {});
    ASSERT_TRUE(failed.started());
    EXPECT_EQ(1, failed.waitForExit());
}

TEST_F(PlatformHostTest, MissingProgramDoesNotStart)
{
    kv::Process p = kv::startProcess("no-such-program-kv480", {"a"});
    EXPECT_FALSE(p.started());
    EXPECT_NE(std::string::npos, p.error().find("not found"));
    EXPECT_EQ(-1, p.waitForExit());
    EXPECT_EQ("", kv::findProgram(""));
}

TEST_F(PlatformHostTest, RunProcessCollectsTheOutputAndGivesNoInput)
{
    std::string out;
    // A program that asks for input gets end-of-file at once instead of waiting for an answer.
    EXPECT_EQ(0, kv::runProcess("sh", {"-c", "if read answer; then echo answered; else echo no input; fi"}, out));
    EXPECT_EQ("no input\n", out);
    EXPECT_EQ(3, kv::runProcess("sh", {"-c", "printf 'a\\nb'; exit 3"}, out));
    EXPECT_EQ("a\nb", out);
    EXPECT_EQ(-1, kv::runProcess("no-such-program-kv480", {}, out));
    EXPECT_EQ("", out);
}

TEST_F(PlatformHostTest, ProgramRunsInTheDirectoryItIsGiven)
{
    writeFile("sub folder/marker", "");
    std::string out;
    EXPECT_EQ(0, kv::runProcess("sh", {"-c", "ls; pwd"}, out, path("sub folder")));
    EXPECT_EQ("marker\n" + path("sub folder") + "\n", out);
    kv::Process p = kv::startProcess("sh", {"-c", "pwd > here"}, path("sub folder"));
    ASSERT_TRUE(p.started());
    EXPECT_EQ(0, p.waitForExit());
    EXPECT_EQ(path("sub folder") + "\n", readFile("sub folder/here"));
    EXPECT_FALSE(kv::startProcess("true", {}, path("no such folder")).started());
}

TEST_F(PlatformHostTest, ARunningProgramCanBeAskedAboutAndStopped)
{
    kv::Process sleeper = kv::startProcess("sleep", {"60"});
    ASSERT_TRUE(sleeper.started());
    EXPECT_FALSE(sleeper.hasEnded());
    sleeper.kill();
    EXPECT_TRUE(sleeper.hasEnded());
    EXPECT_EQ(-1, sleeper.waitForExit());

    kv::Process quick = kv::startProcess("sh", {"-c", "exit 4"});
    ASSERT_TRUE(quick.started());
    while (!quick.hasEnded())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(4, quick.waitForExit()) << "the status seen by hasEnded is kept";
    quick.kill();
    EXPECT_EQ(4, quick.waitForExit()) << "an ended program is not stopped again";
    EXPECT_TRUE(kv::Process().hasEnded());
}

TEST_F(PlatformHostTest, LogLinesCarryTheTimePrefixAndAppend)
{
    const std::string prefix = kv::logTimePrefix();
    ASSERT_GT(prefix.size(), 3u);
    EXPECT_EQ(" - ", prefix.substr(prefix.size() - 3));
    EXPECT_EQ(0, kv::appendLogLine("test.log", "first"));
    EXPECT_EQ(0, kv::appendLogLine("test.log", nullptr));
    const std::string log = readFile("test.log");
    const std::string firstLine = log.substr(0, log.find("\r\n"));
    EXPECT_EQ("first", firstLine.substr(prefix.size()));
    EXPECT_EQ(2 * prefix.size() + std::string("first\r\n\r\n").size(), log.size());
    EXPECT_EQ(-1, kv::appendLogLine("no/such/dir/test.log", "x"));
}

// A log is appended to only when it is a file: a pipe under its name would hold the program at the
// first line it logs, and a device would swallow the lines.
TEST_F(PlatformHostTest, ALogThatIsNotAFileTakesNoLine)
{
    for (const kvtest::NotAFile kind : kvtest::everyNotAFile()) {
        SCOPED_TRACE(kvtest::describe(kind));
        kvtest::putNotAFile(kind, path("test.log"));
        const kvtest::Watchdog watchdog(std::string("a log line into ") + kvtest::describe(kind), std::chrono::seconds(10));
        EXPECT_EQ(-1, kv::appendLogLine("test.log", "x"));
    }
}

TEST_F(PlatformHostTest, ShellAndHelpCallsReachTheHook)
{
    std::vector<kv::ShellCall> calls;
    auto previous = kv::setShellHook([&](const kv::ShellCall &c) {
        calls.push_back(c);
        return true;
    });
    writeFile("Help/Stepplan.chm", "x");
    EXPECT_TRUE(kv::shellOpen("https://example.com/kv480", kv::SW_SHOWNORMAL));
    EXPECT_TRUE(kv::htmlHelp("help\\STEPPLAN.CHM", "editor.htm"));
    kv::htmlHelpCloseAll();
    kv::setShellHook(previous);
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("https://example.com/kv480", calls[0].target);
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[1].kind);
    EXPECT_EQ("Help/Stepplan.chm", calls[1].target);
    EXPECT_EQ("editor.htm", calls[1].topic);
    EXPECT_EQ(kv::ShellCall::HtmlHelpCloseAll, calls[2].kind);
}

TEST_F(PlatformHostTest, OneWindowAtATimeIsLocked)
{
    QWidget a, b;
    QWidget child(&a);
    EXPECT_TRUE(kv::LockWindowUpdate(&child));
    EXPECT_EQ(&a, kv::lockedWindow());
    EXPECT_FALSE(a.updatesEnabled());
    kv::LockWindowUpdate(&b);
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_FALSE(b.updatesEnabled());
    {
        kv::WindowUpdateLock lock(&a);
        EXPECT_TRUE(b.updatesEnabled());
        EXPECT_FALSE(a.updatesEnabled());
    }
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_EQ(nullptr, kv::lockedWindow());
}

TEST_F(PlatformHostTest, ClipboardKeepsWindows1252Text)
{
    kv::setClipboardText("caf\xe9 \xb5" "A");
    EXPECT_EQ("caf\xe9 \xb5" "A", kv::clipboardText());
}

TEST_F(PlatformHostTest, BaseFrameRefreshIsVirtual)
{
    // Declared without "override" on purpose: only the base's own declaration decides whether the
    // host's call through the base reaches the plug-in's refresh.
    struct Frame : Tkv480Frame {
        int refreshed = 0;
        void refreshFrame() { ++refreshed; }
    } frame;
    Tkv480Frame &base = frame;
    base.refreshFrame();
    base.refreshFrame();
    EXPECT_EQ(2, frame.refreshed);

    // A frame with nothing to reload keeps the base's refresh, which leaves it as it was.
    Tkv480Frame plain;
    plain.resize(40, 30);
    plain.refreshFrame();
    EXPECT_FALSE(plain.isVisible());
    EXPECT_EQ(QSize(40, 30), plain.size());
}

TEST_F(PlatformHostTest, QtPrinterWritesPdfPages)
{
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter(path("out.pdf")));
    kv::Printer &printer = kv::currentPrinter();
    EXPECT_GT(printer.PageHeight(), 5000) << "600 units per inch";
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    printer.Canvas().Font = kv::PrintFont{"Arial", 14, kv::fsBold};
    EXPECT_GT(printer.Canvas().TextHeight("Ag"), 60);
    EXPECT_GT(printer.Canvas().TextWidth("Wide text"), printer.Canvas().TextWidth("W"));
    printer.Canvas().TextOut(200, 200, "KV480pc Error Log");
    printer.Canvas().MoveTo(200, 400);
    printer.Canvas().LineTo(2000, 400);
    printer.NewPage();
    EXPECT_EQ(2, printer.PageNumber());
    printer.Canvas().TextRect(200, 200, 800, 300, 200, 200, "(Page 2)");
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    kv::setCurrentPrinter(std::move(previous));
    const std::string pdf = readFile("out.pdf");
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ("%PDF", pdf.substr(0, 4));
}

TEST_F(PlatformHostTest, WithoutAPrinterEachJobAsksForItsPdfFile)
{
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter());
    kv::Printer &printer = kv::currentPrinter();
    printer.qPrinter().setOutputFormat(QPrinter::PdfFormat); // what a machine without printers has
    printer.qPrinter().setOutputFileName(QString());
    const auto printTo = [&](const std::string &file) {
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", [file](QDialog &d) {
            EXPECT_EQ("PrintToFileDialog", d.objectName().toStdString());
            if (file.empty()) {
                d.reject();
                return;
            }
            static_cast<QFileDialog &>(d).selectFile(QString::fromStdString(file));
            d.accept();
        });
        printer.BeginDoc();
        printer.Canvas().TextOut(200, 200, "Safety Autosequences");
        printer.EndDoc();
    };
    printTo(path("first.pdf"));
    printTo(path("second.pdf"));
    EXPECT_EQ("%PDF", readFile("first.pdf").substr(0, 4));
    EXPECT_EQ("%PDF", readFile("second.pdf").substr(0, 4)) << "the second job asked again";
    EXPECT_THROW(printTo(""), std::runtime_error) << "a cancelled choice starts no job";
    EXPECT_FALSE(printer.Printing());
    kv::setCurrentPrinter(std::move(previous));
}

TEST_F(PlatformHostTest, PdfPrinterHasNothingToSetUpButItsPrintDialogIsShown)
{
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter(path("out.pdf")));
    // Without a script any dialog would fail the test.
    EXPECT_TRUE(kv::showPrinterSetupDialog());
    {
        kvtest::ModalScript dialogs;
        dialogs.expectResult("QPrintDialog", kv::mrCancel);
        EXPECT_FALSE(kv::showPrintDialog());
    }
    kv::setCurrentPrinter(std::move(previous));
}

} // namespace
