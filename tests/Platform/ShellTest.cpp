// Opening help files and links: what reaches the desktop's handler, and the box the user gets when
// the file is missing, when no handler exists and when the handler finds no program for the file.
// The desktop's handler is a small program on a PATH of the test's own.

#include "Platform/Shell.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ShellTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const char *path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", this->path("bin").c_str(), 1);
        writeFile("bin/.keep", "");
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath_.c_str(), 1);
        TempDirTest::TearDown();
    }

    // A desktop handler that writes its argument to opened.txt and ends with the given status.
    void installOpener(int exitStatus)
    {
        writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + path("opened.txt") + "'\nexit " +
                                      std::to_string(exitStatus) + "\n");
        ::chmod(path("bin/xdg-open").c_str(), 0755);
    }

    // Lets the handler end and its end be seen, as the event loop does.
    void waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    std::string savedPath_;
};

TEST_F(ShellTest, AMissingFileIsNamedInABox)
{
    struct Case {
        bool help;
        const char *file;
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {true, "STEPPLAN.CHM", "Cannot open the help file \"%s\".\nThe file does not exist.", "Help"},
        {false, "KV480PC.CHM", "Cannot open \"%s\".\nThe file does not exist.", "Open"},
    };
    installOpener(0);
    for (const Case &c : cases) {
        std::string text = c.text;
        text.replace(text.find("%s"), 2, path(c.file));
        kvtest::MessageBoxScript boxes;
        boxes.expect(text, c.caption, kv::MB_ICONEXCLAMATION);
        EXPECT_FALSE(c.help ? kv::htmlHelp(path(c.file), "topic.html") : kv::shellOpen(path(c.file)));
    }
    EXPECT_FALSE(exists("opened.txt")) << "nothing is started for a missing file";
}

TEST_F(ShellTest, WithoutTheDesktopsHandlerTheBoxSaysNoProgramOpensIt)
{
    writeFile("STEPPLAN.CHM", "help");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help file \"" + path("STEPPLAN.CHM") + "\".\nThere is no program to open it.",
                 "Help", kv::MB_ICONEXCLAMATION);
    EXPECT_FALSE(kv::htmlHelp(path("STEPPLAN.CHM"), "sequenceEditor.html"));
}

TEST_F(ShellTest, TheHandlerGetsTheFileAndSaysNothingWhenItOpensIt)
{
    writeFile("Help/Stepplan.chm", "help");
    installOpener(0);
    EXPECT_TRUE(kv::htmlHelp("help\\STEPPLAN.CHM", "editor.htm"));
    // The handler runs on its own: wait for what it writes, not only for the file it writes into.
    waitFor([this] { return readFile("opened.txt") == path("Help/Stepplan.chm"); });
    EXPECT_EQ(path("Help/Stepplan.chm"), readFile("opened.txt"));
    EXPECT_TRUE(kv::shellOpen("https://example.com/kv480"));
    waitFor([this] { return readFile("opened.txt") == "https://example.com/kv480"; });
    EXPECT_EQ("https://example.com/kv480", readFile("opened.txt"));
    // Any box here would fail the test: none is expected.
    QCoreApplication::processEvents();
}

TEST_F(ShellTest, AHandlerThatFindsNoProgramForTheFileIsReportedWhenItEnds)
{
    writeFile("KV480PC.CHM", "help");
    installOpener(3);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open \"" + path("KV480PC.CHM") + "\".\nThere is no program to open it.", "Open",
                 kv::MB_ICONEXCLAMATION);
    EXPECT_TRUE(kv::shellOpen(path("KV480PC.CHM"), kv::SW_RESTORE));
    waitFor([&boxes] { return boxes.complete(); });
}

TEST_F(ShellTest, AHookThatCannotOpenGetsTheSameBox)
{
    const kv::ShellHook previous = kv::setShellHook([](const kv::ShellCall &) { return false; });
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help file \"Help/x.chm\".\nThere is no program to open it.", "Help",
                 kv::MB_ICONEXCLAMATION);
    EXPECT_FALSE(kv::htmlHelp("Help\\x.chm"));
    kv::setShellHook(previous);
}

} // namespace
