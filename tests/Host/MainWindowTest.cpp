#include "Host/HostInit.h"
#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "Platform/LogFile.h"
#include "Platform/MessageBox.h"
#include "Platform/TIniFile.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using hosttest::HostTest;

std::vector<std::string> actionTexts(QMenu *menu, bool visibleOnly)
{
    std::vector<std::string> texts;
    for (QAction *a : menu->actions())
        if (!visibleOnly || a->isVisible())
            texts.push_back(a->text().toStdString());
    return texts;
}

TEST_F(HostTest, MainWindowHasItsCaptionClientAreaStatusBarAndMenus)
{
    TMainWindow &w = makeWindow();
    w.show();
    EXPECT_EQ("Veltano Systems KV480pc", w.windowTitle().toStdString());
    EXPECT_EQ(792, w.ClientWidth());
    EXPECT_EQ(546, w.ClientHeight());
    EXPECT_EQ(19, w.mainStatus->height());
    EXPECT_EQ(w.clientArea()->geometry().bottom() + 1, w.mainStatus->geometry().top());
    EXPECT_EQ(QRect(0, 0, 792, 527), w.frmHome->geometry());
    EXPECT_EQ(400, w.panel(0)->width());
    EXPECT_EQ(300, w.panel(1)->width());
    EXPECT_EQ(100, w.panel(2)->width());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ("&Tools", w.MenuToolsTitle->title().toStdString());
    EXPECT_EQ((std::vector<std::string>{"Set Background Image", "Clear Background Image"}),
              actionTexts(w.MenuToolsTitle, true));
    EXPECT_EQ("Backup And Restore...", w.mnuBackupAndRestore->text().toStdString());
    EXPECT_FALSE(w.mnuBackupAndRestore->isVisible());
    EXPECT_EQ("&Help", w.MenuHelpTitle->title().toStdString());
    EXPECT_EQ((std::vector<std::string>{"&Help", "&About KV480pc"}), actionTexts(w.MenuHelpTitle, true));
    EXPECT_FALSE(w.MenuFileTitle->isEnabled());
    EXPECT_FALSE(w.mnuExit->isEnabled());
}

TEST_F(HostTest, AboutCommandShowsTheAboutBoxModelessly)
{
    TMainWindow &w = makeWindow();
    frmAbout = new TfrmAbout(&w);
    w.ProgramAbout->trigger();
    EXPECT_TRUE(frmAbout->isVisible());
    EXPECT_FALSE(frmAbout->isModal());
    frmAbout->btnOK->click();
    EXPECT_FALSE(frmAbout->isVisible());
    frmAbout = nullptr; // deleted with its owner
}

TEST_F(HostTest, ClockWritesTheTimeIntoPanelTwo)
{
    TMainWindow &w = makeWindow();
    w.panel(2)->clear();
    // The timer fires every 500 ms; a loaded machine may deliver a tick late, never early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.panel(2)->text().isEmpty(); }, 5000));
    const QString text = w.panel(2)->text();
    EXPECT_TRUE(QRegularExpression("^ \\d\\d:\\d\\d:\\d\\d $").match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(500, w.clockTimer->interval());
}

TEST_F(HostTest, SplashScreenIsGoneOneSecondAfterTheMainWindowIsFirstShown)
{
    splashScreen = new TsplashScreen();
    splashScreen->show();
    TMainWindow &w = makeWindow();
    QElapsedTimer clock;
    w.show();
    clock.start();
    // Polled every few milliseconds, so the time it is seen gone is when it went (a loaded machine
    // only makes it later).
    (void)QTest::qWaitFor([] { return splashScreen == nullptr; }, 10000);
    EXPECT_EQ(nullptr, splashScreen);
    EXPECT_GE(clock.elapsed(), 950) << "removed before one second";
    delete splashScreen;
    splashScreen = nullptr;
}

TEST_F(HostTest, ClosingWithUnsavedDataAndAnswerNoKeepsTheWindowOpen)
{
    TMainWindow &w = makeWindow();
    w.show();
    hostInfo.dataNotSaved = 1;
    {
        kvtest::MessageBoxScript script;
        script.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                      "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        EXPECT_FALSE(w.close());
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(nullptr, errorForm) << "the host was shut down";
    EXPECT_NE(nullptr, hostPaths.pluginDirectory);

    {
        kvtest::MessageBoxScript script;
        script.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                      "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(nullptr, errorForm);
}

TEST_F(HostTest, ClosingWithoutUnsavedDataAsksNothing)
{
    TMainWindow &w = makeWindow();
    w.show();
    hostInfo.dataNotSaved = 0;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(nullptr, errorForm);
}

TEST_F(HostTest, ReportedLinesMakeTheMessagePanelBlinkEveryHalfSecond)
{
    TMainWindow &w = makeWindow();
    const QColor face = w.buttonFaceColor();
    QTest::qWait(600);
    EXPECT_EQ(face, w.messagePanelColor()) << "blinks without errors";

    EXPECT_EQ(0, reportError("first"));
    EXPECT_EQ(1, reportError("second"));
    EXPECT_EQ(1, hostInfo.errorFlag);

    // Sample the colour at each clock tick: it alternates between red and the button face.
    std::vector<QColor> seen;
    QObject::connect(w.clockTimer, &QTimer::timeout, &w, [&] { seen.push_back(w.messagePanelColor()); });
    // A loaded machine can hold the timer back for seconds; the colours only have to alternate.
    (void)QTest::qWaitFor([&] { return seen.size() >= 4; }, 60000);
    ASSERT_GE(seen.size(), 4u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i - 1], seen[i]) << "tick " << i;
    for (const QColor &c : seen)
        EXPECT_TRUE(c == face || c == QColor(255, 0, 0));
}

TEST_F(HostTest, DoubleClickOpensTheErrorLogOnceAndClearsTheFlag)
{
    TMainWindow &w = makeWindow();
    w.show();
    QWidget *panel = w.panel(0);
    // Without waiting errors a double click does nothing (an unexpected dialog would fail the test).
    QTest::mouseDClick(panel, Qt::LeftButton);

    reportError("Could not load Module ./Plugins/x.so");
    w.panel(0)->setText("Loader Error <Double Click For Details>");
    {
        kvtest::ModalScript script;
        script.expect("TerrorForm", [](QDialog &d) {
            EXPECT_EQ(0, hostInfo.errorFlag);
            EXPECT_EQ("Could not load Module ./Plugins/x.so",
                      static_cast<TerrorForm &>(d).errList->toPlainText().toStdString());
            d.close();
        });
        QTest::mouseDClick(panel, Qt::LeftButton);
        script.verify();
    }
    EXPECT_EQ(0, hostInfo.errorFlag);
    EXPECT_EQ(w.buttonFaceColor(), w.messagePanelColor());
    EXPECT_EQ("", w.panel(0)->text().toStdString());
    QTest::mouseDClick(panel, Qt::LeftButton);

    reportError("a new line");
    EXPECT_EQ(1, hostInfo.errorFlag);
    kvtest::ModalScript again;
    again.expectResult("TerrorForm", kv::mrOk);
    QTest::mouseDClick(panel, Qt::LeftButton);
}

TEST_F(HostTest, FailedInitialisationLogsItsLineAndEndsWithFatalError)
{
    // A working directory longer than the 510 characters the host reserves for it.
    std::string deep = dir();
    while (deep.size() < 600) {
        deep += std::string(60, 'd') + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    }
    ASSERT_EQ(0, ::chdir(deep.c_str()));
    try {
        TMainWindow w;
        FAIL() << "the main window was built";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ("Fatal Error Initializing Program", e.what());
    }
    const std::string log = readFile(deep.substr(dir().size()) + "initerr.log");
    const std::string expected = "could not get current working directory\r\n";
    ASSERT_GT(log.size(), expected.size());
    EXPECT_EQ(expected, log.substr(log.size() - expected.size()));
    EXPECT_EQ(kv::logTimePrefix().size(), log.size() - expected.size());
    ASSERT_NE(nullptr, errorForm);
    EXPECT_EQ("Unable to locate current working directory.\n"
              "Re-Start the application.  If this error appears again,\n"
              "please contact your sales and support representitive.",
              errorForm->errList->toPlainText().toStdString());
    EXPECT_EQ(nullptr, hostPaths.pluginDirectory);
    hostShutdown();
}

} // namespace
