// Opening help and links: the page that stands for a help file and topic, what reaches the desktop's
// handler, and the box the user gets when the file or page is missing, when no handler exists and
// when the handler finds no program for it.
// The desktop's handler is a small program on a PATH of the test's own.

#include "Platform/Shell.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/TempDirTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <vector>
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

// A help file and topic name the page that stands for them, whatever the case of either and wherever
// the help file was said to lie; a help file opened whole names its start page.
TEST_F(ShellTest, AHelpFileAndTopicNameTheirPage)
{
    struct Case {
        const char *helpFile;
        const char *topic;
        const char *onDisk; // the page as it lies in the program directory, or null
        const char *page;   // what is opened
    };
    const Case cases[] = {
        {"STEPPLAN.CHM", "stepplan.html", "Help/Stepplan/stepplan.html", "Help/Stepplan/stepplan.html"},
        {"/opt/elsewhere/Procplan.CHM", "procplan.html", "Help/Procplan/ProcPlan.html", "Help/Procplan/ProcPlan.html"},
        {"C:\\KV480pc\\LimitplanHelp.chm", "LIMITPLANHELP.HTML", "Help/limitplanhelp/LimitplanHelp.html",
         "Help/limitplanhelp/LimitplanHelp.html"},
        {"KV480PC.CHM", "", "Help/kv480pc/index.html", "Help/kv480pc/index.html"},
        {"Assetbook.chm", "Assetbook.html", nullptr, "Help/Assetbook/Assetbook.html"},
    };
    for (const Case &c : cases)
        if (c.onDisk)
            writeFile(c.onDisk, "<html></html>");
    for (const Case &c : cases)
        EXPECT_EQ(path(c.page), kv::helpPage(c.helpFile, c.topic)) << c.helpFile << " " << c.topic;
}

// What reaches the desktop: a topic's page, a help file's start page, and any other file or link as
// it was handed over.
TEST_F(ShellTest, HelpOpensItsPageAndEverythingElseOpensAsItIs)
{
    kvtest::ShellRecorder desktop;
    EXPECT_TRUE(kv::htmlHelp(path("Reportloom.CHM"), "Reportloom.html"));
    EXPECT_TRUE(kv::shellOpen(path("GUARDPLAN.CHM"), kv::SW_RESTORE));
    EXPECT_TRUE(kv::shellOpen(path("notes.txt")));
    EXPECT_TRUE(kv::shellOpen("https://example.com/manual.chm"));
    const std::vector<kv::ShellCall> &calls = desktop.calls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(path("Reportloom.CHM"), calls[0].target);
    EXPECT_EQ("Reportloom.html", calls[0].topic);
    EXPECT_EQ(path("Help/Reportloom/Reportloom.html"), calls[0].page);
    EXPECT_EQ(kv::ShellCall::ShellOpen, calls[1].kind);
    EXPECT_EQ(path("Help/GUARDPLAN/index.html"), calls[1].page);
    EXPECT_EQ(kv::SW_RESTORE, calls[1].showCommand);
    EXPECT_EQ("", calls[2].page);
    EXPECT_EQ(path("notes.txt"), calls[2].target);
    EXPECT_EQ("", calls[3].page) << "a link is not a help file, whatever it ends in";
}

TEST_F(ShellTest, AMissingFileOrPageIsNamedInABox)
{
    struct Case {
        std::function<bool()> open;
        const char *named;
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {[this] { return kv::htmlHelp(path("STEPPLAN.CHM"), "topic.html"); }, "Help/STEPPLAN/topic.html",
         "Cannot open the help page \"%s\".\nThe file does not exist.", "Help"},
        {[this] { return kv::shellOpen(path("KV480PC.CHM")); }, "Help/KV480PC/index.html",
         "Cannot open the help page \"%s\".\nThe file does not exist.", "Help"},
        {[this] { return kv::shellOpen(path("notes.txt")); }, "notes.txt",
         "Cannot open \"%s\".\nThe file does not exist.", "Open"},
    };
    // The help file itself being there changes nothing: its page is what is opened.
    writeFile("STEPPLAN.CHM", "compiled help");
    installOpener(0);
    for (const Case &c : cases) {
        std::string text = c.text;
        text.replace(text.find("%s"), 2, path(c.named));
        kvtest::MessageBoxScript boxes;
        boxes.expect(text, c.caption, kv::MB_ICONEXCLAMATION);
        EXPECT_FALSE(c.open());
    }
    EXPECT_FALSE(exists("opened.txt")) << "nothing is started for a missing file";
}

TEST_F(ShellTest, WithoutTheDesktopsHandlerTheBoxSaysNoProgramOpensIt)
{
    writeFile("Help/Stepplan/sequenceEditor.html", "<html></html>");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + path("Help/Stepplan/sequenceEditor.html") +
                     "\".\nThere is no program to open it.",
                 "Help", kv::MB_ICONEXCLAMATION);
    EXPECT_FALSE(kv::htmlHelp(path("STEPPLAN.CHM"), "sequenceEditor.html"));
}

TEST_F(ShellTest, TheHandlerGetsThePageAndSaysNothingWhenItOpensIt)
{
    writeFile("Help/Stepplan/editor.htm", "<html></html>");
    installOpener(0);
    EXPECT_TRUE(kv::htmlHelp("help\\STEPPLAN.CHM", "EDITOR.HTM"));
    // The handler runs on its own: wait for what it writes, not only for the file it writes into.
    waitFor([this] { return readFile("opened.txt") == path("Help/Stepplan/editor.htm"); });
    EXPECT_EQ(path("Help/Stepplan/editor.htm"), readFile("opened.txt"));
    EXPECT_TRUE(kv::shellOpen("https://example.com/kv480"));
    waitFor([this] { return readFile("opened.txt") == "https://example.com/kv480"; });
    EXPECT_EQ("https://example.com/kv480", readFile("opened.txt"));
    // Any box here would fail the test: none is expected.
    QCoreApplication::processEvents();
}

TEST_F(ShellTest, AHandlerThatFindsNoProgramForTheFileIsReportedWhenItEnds)
{
    writeFile("Help/KV480PC/index.html", "<html></html>");
    installOpener(3);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + path("Help/KV480PC/index.html") + "\".\nThere is no program to open it.",
                 "Help", kv::MB_ICONEXCLAMATION);
    EXPECT_TRUE(kv::shellOpen(path("KV480PC.CHM"), kv::SW_RESTORE));
    waitFor([&boxes] { return boxes.complete(); });
}

TEST_F(ShellTest, AHookThatCannotOpenGetsTheSameBox)
{
    const kv::ShellHook previous = kv::setShellHook([](const kv::ShellCall &) { return false; });
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + path("Help/x/index.html") + "\".\nThere is no program to open it.",
                 "Help", kv::MB_ICONEXCLAMATION);
    EXPECT_FALSE(kv::htmlHelp("Help\\x.chm"));
    kv::setShellHook(previous);
}

} // namespace
