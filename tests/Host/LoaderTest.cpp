/*
 * Drives the plug-in loader through a real TMainWindow, with test plug-ins copied into the Plugins
 * folder of a fresh program directory. Three outputs are compared as whole sequences: each test
 * plug-in appends the calls it receives to plugin-calls.log, the loader writes loaderr.log with
 * CRLF line ends and a time prefix, and reports go to the error log window's text. The helpers
 * split and filter these outputs, and they read /proc/self/maps to tell whether a plug-in's code
 * is still loaded. The tests cover how far each broken plug-in is called, unloading order, panel
 * messages, button layout, refusals, a failed allocation, and library lookup from a copied program
 * directory.
 */
#include "Host/HostRecords.h"
#include "Host/PluginLoader.h"
#include "Host/TMainWindow.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "tests/Communications/AllocationFailure.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/ModalScript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using hosttest::HostTest;

// The two lines that follow every loader report in the error log window.
const char *const kAdvice1 = "If this error has appeared more than once,";
const char *const kAdvice2 = "please contact your sales and support representitive.";

// Splits text at every eol. A trailing eol adds no empty last line, because the loop stops once
// start reaches the end, and empty text gives no lines; "a\r\nb\r\n" with "\r\n" gives {"a", "b"},
// while "a\n\nb" with "\n" keeps the empty middle line.
std::vector<std::string> lines(const std::string &text, const std::string &eol)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(eol, start);
        if (end == std::string::npos) {
            result.push_back(text.substr(start));
            break;
        }
        result.push_back(text.substr(start, end - start));
        start = end + eol.size();
    }
    return result;
}

// The package path in the form the loader logs it: relative and with backslashes, as built from
// the ".\\Plugins\\" text the loader is given.
std::string pluginPath(const std::string &name)
{
    return ".\\Plugins\\" + name + ".so";
}

class LoaderTest : public HostTest {
protected:
    void install(std::initializer_list<const char *> names)
    {
        // The folder is made even for an empty list, so a test can run with a plug-in folder that
        // holds no plug-ins.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Plugins"))));
        for (const char *name : names) {
            const QString from = QString(KV_TEST_PLUGIN_DIR "/%1.so").arg(name);
            ASSERT_TRUE(QFile::copy(from, QString::fromStdString(path("Plugins/") + name + ".so"))) << name;
        }
    }

    // The lines of "loaderr.log" without their time prefix.
    std::vector<std::string> loaderLog() const
    {
        std::vector<std::string> result;
        for (const std::string &line : lines(readFile("loaderr.log"), "\r\n")) {
            // Drops everything up to and including the first " - ", which ends the time prefix; a
            // line without one is kept whole.
            const size_t dash = line.find(" - ");
            result.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        return result;
    }

    std::vector<std::string> errorLines() const
    {
        // Needs errorForm to exist, which holds while a window is alive.
        return lines(errorForm->errList->toPlainText().toStdString(), "\n");
    }

    // The calls one plug-in received, in order.
    std::vector<std::string> callsOf(const std::string &name) const
    {
        std::vector<std::string> result;
        // rfind at position 0 is a prefix test; the trailing space keeps "GoodA" from also
        // matching lines of a name such as "GoodAB".
        for (const std::string &line : lines(readFile("plugin-calls.log"), "\n"))
            if (line.rfind(name + " ", 0) == 0)
                result.push_back(line.substr(name.size() + 1));
        return result;
    }

    // Whether the plug-in's code is mapped into the process, that is, loaded and not yet unloaded.
    bool mapped(const std::string &name) const
    {
        const std::string file = path("Plugins/") + name + ".so";
        // path() gives the full file path, which is how the dynamic loader lists a mapped library.
        return readProcFile("/proc/self/maps").find(file) != std::string::npos;
    }

    static std::string readProcFile(const char *file)
    {
        QFile f(file);
        // An unreadable file yields empty text, so mapped() then reports false.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    std::vector<QPushButton *> pluginButtons() const
    {
        std::vector<QPushButton *> buttons;
        // Only buttons that frameOf links to a plug-in frame count; any other button on the home
        // frame is skipped.
        for (QPushButton *b : window->frmHome->findChildren<QPushButton *>())
            if (TfrHome::frameOf(b))
                buttons.push_back(b);
        return buttons;
    }
};

// One expected rejection: the plug-in's file name and the loader log line it should produce.
struct Failure {
    const char *plugin;
    const char *message; // %s: the package's path
};

// Kept in alphabetical order of file name, which is the order the test expects the log lines and
// error reports to appear in.
const Failure kFailures[] = {
    {"InitializeNull", "p->initFunc() returned NULL while loading %s"},
    {"MainButtonNull", "Error calling p->mainButtonFunc() in loadPlugin() while loading %s"},
    {"MainButtonThrows", "Unspecified Exception in loadPlugin() while loading %s"},
    {"MainFormNull", "Error calling p->mainFormFunc() in loadPlugin() while loading %s"},
    {"NoGetMainButton", "Could not find getMainButton() while loading %s"},
    {"NoGetMainForm", "Could not find getMainForm() while loading %s"},
    {"NoInitialize", "Could not find initialize() while loading %s"},
    {"NoPshutdown", "Could not find pshutdown() while loading %s"},
    {"NoSetup", "Could not find setup() while loading %s"},
    {"SetupFails", "Error calling p->setupFunc() in loadPlugin() while loading %s"},
};

// Replaces only the first "%s"; every pattern used here has exactly one.
std::string withPath(const char *pattern, const std::string &path)
{
    std::string text = pattern;
    text.replace(text.find("%s"), 2, path);
    return text;
}

TEST_F(LoaderTest, BrokenPluginsAreLoggedReportedAndReleasedWhileGoodOnesLoad)
{
    // ShutdownFails fails only when it is unloaded, so at load time it counts among the good ones.
    install({"GoodA", "GoodB", "InitializeNull", "MainButtonNull", "MainButtonThrows", "MainFormNull",
             "NoGetMainButton", "NoGetMainForm", "NoInitialize", "NoPshutdown", "NoSetup", "SetupFails",
             "ShutdownFails"});
    TMainWindow &w = makeWindow();

    std::vector<std::string> expectedLog, expectedErrors;
    for (const Failure &f : kFailures) {
        // Each failure gives one log line, plus a three-line report in the error log window.
        expectedLog.push_back(withPath(f.message, pluginPath(f.plugin)));
        expectedErrors.push_back("Could not load Module " + pluginPath(f.plugin));
        expectedErrors.push_back(kAdvice1);
        expectedErrors.push_back(kAdvice2);
    }
    EXPECT_EQ(expectedLog, loaderLog());
    EXPECT_EQ(expectedErrors, errorLines());
    // errorFlag is 1 once at least one report has reached the error log window.
    EXPECT_EQ(1, hostInfo.errorFlag);
    EXPECT_EQ("Loader Error <Double Click For Details>", w.panel(0)->text().toStdString());

    EXPECT_EQ((std::vector<std::string>{pluginPath("GoodA"), pluginPath("GoodB"), pluginPath("ShutdownFails")}),
              loadedPlugins());
    const auto buttons = pluginButtons();
    ASSERT_EQ(3u, buttons.size());
    EXPECT_EQ("GoodA\nPlug-in", buttons[0]->text().toStdString());
    // Buttons are stacked at x 8, starting at y 8 and 53 pixels apart: 8, 61, 114.
    EXPECT_EQ(QPoint(8, 8), buttons[0]->pos());
    EXPECT_EQ(QPoint(8, 61), buttons[1]->pos());
    EXPECT_EQ(QPoint(8, 114), buttons[2]->pos());

    // Each rejected plug-in was called only as far as its failure, and shut down when it was bound.
    using V = std::vector<std::string>;
    // A plug-in whose initialize returned null gets no pshutdown, while a missing export is found
    // after initialize and before setup, and that plug-in is still shut down.
    EXPECT_EQ((V{"initialize kv480pc"}), callsOf("InitializeNull"));
    EXPECT_EQ((V{"initialize kv480pc", "pshutdown"}), callsOf("NoGetMainButton"));
    // getMainForm returned null, so there is no frame to delete.
    EXPECT_EQ((V{"initialize kv480pc", "setup", "getMainForm", "pshutdown"}), callsOf("MainFormNull"));
    // The frame made by getMainForm is deleted before pshutdown when getMainButton returns null.
    EXPECT_EQ((V{"initialize kv480pc", "setup", "getMainForm", "getMainButton", "frame deleted", "pshutdown"}),
              callsOf("MainButtonNull"));
    // An export that throws: the host is done with the plug-in's exception, frame and button go and the
    // plug-in shuts down, all before its code is unloaded.
    EXPECT_EQ((V{"initialize kv480pc", "setup", "getMainForm", "getMainButton", "exception destroyed", "frame deleted",
                 "pshutdown"}),
              callsOf("MainButtonThrows"));
    // No rejected plug-in stays mapped after it is released.
    for (const Failure &f : kFailures)
        EXPECT_FALSE(mapped(f.plugin)) << f.plugin << " still loaded";
    EXPECT_TRUE(mapped("GoodA"));
    // A failing setup stops the sequence before getMainForm.
    EXPECT_EQ((V{"initialize kv480pc", "setup", "pshutdown"}), callsOf("SetupFails"));
    // A loaded plug-in receives no pshutdown while the window lives.
    EXPECT_EQ((V{"initialize kv480pc", "setup", "getMainForm", "getMainButton"}), callsOf("GoodA"));
}

TEST_F(LoaderTest, ARejectedPluginWhoseShutdownThrowsIsReleasedOnceWithOneReport)
{
    install({"MainButtonNullShutdownThrows"});
    TMainWindow &w = makeWindow();
    const std::string path = pluginPath("MainButtonNullShutdownThrows");
    // The throwing shutdown of a rejected plug-in adds no log line of its own: only the load
    // failure is logged, followed by the summary line.
    EXPECT_EQ((std::vector<std::string>{
                  withPath("Error calling p->mainButtonFunc() in loadPlugin() while loading %s", path),
                  "BPL packages found but none could be loaded"}),
              loaderLog());
    EXPECT_EQ((std::vector<std::string>{"initialize kv480pc", "setup", "getMainForm", "getMainButton", "frame deleted",
                                        "pshutdown"}),
              callsOf("MainButtonNullShutdownThrows"));
    const auto errors = errorLines();
    // Six lines: the module's three-line report, then the three-line "no plugin modules" report.
    ASSERT_EQ(6u, errors.size());
    EXPECT_EQ("Could not load Module " + path, errors[0]);
    EXPECT_EQ("No Plugin Modules Found", w.panel(0)->text().toStdString());
    EXPECT_TRUE(loadedPlugins().empty());
}

TEST_F(LoaderTest, UnloadingRunsInReverseOrderAndLogsAFailedShutdown)
{
    install({"GoodA", "GoodB", "ShutdownFails"});
    TMainWindow &w = makeWindow();
    ASSERT_EQ(3u, loadedPlugins().size());
    for (const char *name : {"GoodA", "GoodB", "ShutdownFails"})
        ASSERT_TRUE(mapped(name)) << name;
    // A clean load writes no loader log; the call log is removed so that it holds only the calls
    // made during unloading.
    EXPECT_FALSE(exists("loaderr.log"));
    QFile::remove(QString::fromStdString(path("plugin-calls.log")));

    EXPECT_TRUE(w.close());
    EXPECT_TRUE(loadedPlugins().empty());
    for (const char *name : {"GoodA", "GoodB", "ShutdownFails"})
        EXPECT_FALSE(mapped(name)) << name << " still loaded";
    // Unloading runs in reverse load order, and each plug-in gets pshutdown before its frame is
    // deleted; ShutdownFails still loses its frame, and its code is unmapped, after its pshutdown
    // fails.
    EXPECT_EQ((std::vector<std::string>{"ShutdownFails pshutdown", "ShutdownFails frame deleted", "GoodB pshutdown",
                                        "GoodB frame deleted", "GoodA pshutdown", "GoodA frame deleted"}),
              lines(readFile("plugin-calls.log"), "\n"));
    EXPECT_EQ((std::vector<std::string>{"Exception in p->shutdownFunc() while unloading " + pluginPath("ShutdownFails")}),
              loaderLog());
}

TEST_F(LoaderTest, GoodPluginShowsItsFrameAndReturnsHome)
{
    install({"GoodA"});
    TMainWindow &w = makeWindow();
    // The window is shown so that isVisible reflects what the buttons change.
    w.show();
    const auto buttons = pluginButtons();
    ASSERT_EQ(1u, buttons.size());
    Tkv480Frame *frame = TfrHome::frameOf(buttons[0]);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QRect(0, 0, 792, 527), frame->geometry());
    EXPECT_FALSE(frame->isVisible());

    // Clicking shows the frame, and refreshFrame is the last call the plug-in receives.
    buttons[0]->click();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ("GoodA refreshFrame", lines(readFile("plugin-calls.log"), "\n").back());
    // btnReturn hides the frame, shows the home frame again and clears the message panel.
    kvtest::child<QPushButton>(*frame, "btnReturn")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w.frmHome->isVisible());
    EXPECT_EQ("", w.panel(0)->text().toStdString());
}

TEST_F(LoaderTest, EmptyFolderFindsNoPluginsQuietly)
{
    install({});
    // Neither a folder nor a hidden file is a plug-in.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Plugins/Folder.so"))));
    ASSERT_TRUE(QFile::copy(KV_TEST_PLUGIN_DIR "/GoodA.so", QString::fromStdString(path("Plugins/.Hidden.so"))));
    TMainWindow &w = makeWindow();
    EXPECT_EQ("No Plugin Modules Found", w.panel(0)->text().toStdString());
    EXPECT_FALSE(exists("loaderr.log"));
    EXPECT_EQ("", errorForm->errList->toPlainText().toStdString());
    EXPECT_EQ(0, hostInfo.errorFlag);
}

TEST_F(LoaderTest, OnlyBrokenPluginsEndWithNoneCouldBeLoaded)
{
    install({"NoSetup", "SetupFails"});
    TMainWindow &w = makeWindow();
    // With only broken plug-ins the panel shows the same text as for an empty folder, but the log
    // adds a summary line.
    EXPECT_EQ("No Plugin Modules Found", w.panel(0)->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{withPath("Could not find setup() while loading %s", pluginPath("NoSetup")),
                                        withPath("Error calling p->setupFunc() in loadPlugin() while loading %s",
                                                 pluginPath("SetupFails")),
                                        "BPL packages found but none could be loaded"}),
              loaderLog());
    const auto errors = errorLines();
    // Nine lines: two three-line module reports, then the three-line "no plugin modules found"
    // report.
    ASSERT_EQ(9u, errors.size());
    EXPECT_EQ((std::vector<std::string>{"No plugin modules found.", kAdvice1, kAdvice2}),
              std::vector<std::string>(errors.begin() + 6, errors.end()));
}

TEST_F(LoaderTest, StartUpLinesWaitInTheErrorLogForTheFirstDoubleClick)
{
    install({"NoSetup", "GoodA"});
    TMainWindow &w = makeWindow();
    w.show();
    // The script answers the error log dialog that the double click opens, and checks that the
    // report from start-up is waiting there.
    kvtest::ModalScript dialogs;
    dialogs.expect("TerrorForm", [](QDialog &d) {
        EXPECT_EQ("Could not load Module " + pluginPath("NoSetup") + "\n" + kAdvice1 + "\n" + kAdvice2,
                  static_cast<TerrorForm &>(d).errList->toPlainText().toStdString());
        d.close();
    });
    QTest::mouseDClick(w.panel(0), Qt::LeftButton);
    EXPECT_EQ("", w.panel(0)->text().toStdString());
}

TEST_F(LoaderTest, AFileThatIsNoSharedLibraryIsAPackageError)
{
    install({"GoodA"});
    // A text file with a .so name fails while the library is being loaded, before any export is
    // looked up.
    writeFile("Plugins/Broken.so", "not an ELF file");
    makeWindow();
    const auto log = loaderLog();
    ASSERT_EQ(1u, log.size());
    const std::string expected = "LoadPackage() could not load Module " + pluginPath("Broken") + " with EPackage Error: ";
    // Only the prefix is compared, because the rest is error text from the dynamic loader.
    EXPECT_EQ(expected, log[0].substr(0, expected.size()));
    EXPECT_EQ((std::vector<std::string>{"Could not load Module " + pluginPath("Broken"), kAdvice1, kAdvice2}),
              errorLines());
    EXPECT_EQ(1u, loadedPlugins().size());
}

TEST_F(LoaderTest, SecondInitializeLoaderIsRefused)
{
    install({"GoodA"});
    makeWindow();
    // The loader already ran while the window was built, so a second call returns -1, logs and
    // reports the attempt, and leaves the loaded list as it was.
    EXPECT_EQ(-1, initializeLoader(".\\Plugins\\"));
    EXPECT_EQ((std::vector<std::string>{"Trying to call initializeLoader twice!"}), loaderLog());
    EXPECT_EQ((std::vector<std::string>{"Attempting to call loader once.  This error is not serious.", kAdvice1,
                                        kAdvice2}),
              errorLines());
    EXPECT_EQ(1u, loadedPlugins().size());
}

TEST_F(LoaderTest, APluginThatCannotBeKeptOnTheStackIsReleased)
{
    makeWindow(); // no plug-in folder yet: nothing loaded
    // Unloading with nothing loaded returns 0.
    ASSERT_EQ(0, unloadPlugins());
    install({"GoodA"});
    {
        // A fully bound plug-in whose place on the stack cannot be allocated: the stack's first slot is
        // the one allocation of a pointer's size while the plug-in loads.
        linktest::FailAllocations noSlot(sizeof(void *), 0, 1);
        // The failed allocation is reported as an unspecified exception, and the plug-in goes
        // through full cleanup, yet initializeLoader still returns 0.
        EXPECT_EQ(0, initializeLoader(".\\Plugins\\"));
    }
    EXPECT_TRUE(loadedPlugins().empty());
    EXPECT_EQ((std::vector<std::string>{
                  withPath("Unspecified Exception in loadPlugin() while loading %s", pluginPath("GoodA")),
                  "BPL packages found but none could be loaded"}),
              loaderLog());
    EXPECT_EQ((std::vector<std::string>{"initialize kv480pc", "setup", "getMainForm", "getMainButton", "frame deleted",
                                        "pshutdown"}),
              callsOf("GoodA"));
    EXPECT_TRUE(pluginButtons().empty());
    EXPECT_FALSE(mapped("GoodA"));
}

TEST_F(LoaderTest, EmptyDirectoryTextIsRefused)
{
    makeWindow();
    window->close();
    window.reset();
    // With the window destroyed and the error sink cleared, the refusal can only come from the
    // directory text, and nothing is reported to a window.
    hostInfo.errorSink = nullptr;
    EXPECT_EQ(-1, initializeLoader(""));
    EXPECT_EQ(-1, initializeLoader(nullptr));
    // A null directory and an empty one give the same log line.
    EXPECT_EQ((std::vector<std::string>{"pluginDir is NULL or empty", "pluginDir is NULL or empty"}), loaderLog());
}

// The program directory is the program: copied elsewhere (another disk, another user's folder), every
// plug-in it ships still loads the libraries that stand beside kv480pc from the copy, not from where
// it was built. The dynamic loader says where each library of a copied plug-in is found.
TEST_F(LoaderTest, EveryShippedPluginFindsTheProgramsLibrariesInACopiedProgramDirectory)
{
    // The built program's folder holds the program's own libraries and its Plugins folder.
    const QDir built = QFileInfo(KV_TEST_PROGRAM).dir();
    const QString copy = QString::fromStdString(path("copied program"));
    ASSERT_TRUE(QDir().mkpath(copy + "/Plugins"));
    QStringList programLibraries;
    // Every library beside the program is copied into the copy, and its file name is kept for the
    // ldd check.
    for (const QFileInfo &library : built.entryInfoList({"*.so"}, QDir::Files)) {
        programLibraries << library.fileName();
        ASSERT_TRUE(QFile::copy(library.filePath(), copy + "/" + library.fileName()));
    }
    const QFileInfoList plugins = QDir(built.filePath("Plugins")).entryInfoList({"*.so"}, QDir::Files);
    // At least 11 shipped plug-ins are required, so an incomplete build cannot pass with nothing
    // checked.
    ASSERT_GE(plugins.size(), 11);
    for (const QFileInfo &plugin : plugins) {
        SCOPED_TRACE(plugin.fileName().toStdString());
        const QString copied = copy + "/Plugins/" + plugin.fileName();
        ASSERT_TRUE(QFile::copy(plugin.filePath(), copied));
        QProcess ldd;
        // ldd lists each resolved dependency as "name => path (0x...)"; the wait is limited to 30
        // seconds.
        ldd.start("ldd", {copied});
        ASSERT_TRUE(ldd.waitForFinished(30000));
        const QString found = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        for (const QString &library : programLibraries) {
            // The word boundary and escaping stop a library name from matching inside a longer
            // name; the capture is the resolved path up to the load address.
            const QRegularExpression line("\\b" + QRegularExpression::escape(library) + " => (.+) \\(0x");
            const QRegularExpressionMatch match = line.match(found);
            if (!match.hasMatch())
                continue; // a library this plug-in does not use
            // Canonical paths are compared, so a resolved path only passes if it names the library
            // inside the copied directory.
            EXPECT_EQ(QFileInfo(copy + "/" + library).canonicalFilePath().toStdString(),
                      QFileInfo(match.captured(1)).canonicalFilePath().toStdString())
                << library.toStdString();
        }
    }
}

} // namespace
