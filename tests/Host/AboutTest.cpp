#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "Platform/Version.h"
#include "tests/support/Usability.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(AboutTest, ShowsVersionAndCopyrightFromTheBuild)
{
    TfrmAbout about;
    EXPECT_EQ("About KV480pc", about.windowTitle().toStdString());
    EXPECT_EQ(QSize(288, 312), about.size());
    EXPECT_EQ("Version " KV_TEST_VERSION, about.lblVersion->text().toStdString());
    EXPECT_EQ(KV_TEST_COPYRIGHT, about.lblCopyright->text().toStdString());
    EXPECT_EQ(KV_TEST_VERSION, kv::productVersion());
    EXPECT_EQ(KV_TEST_COPYRIGHT, kv::legalCopyright());
}

TEST(AboutTest, MoreTogglesThePanelAndShowingAgainHidesItWithoutTouchingTheCaption)
{
    TfrmAbout about;
    about.show();
    EXPECT_FALSE(about.PanelMore->isVisible());
    about.BtnMore->click();
    EXPECT_TRUE(about.PanelMore->isVisible());
    EXPECT_EQ("About KV480pc", about.BtnMore->text().toStdString());
    about.btnOK->click();
    EXPECT_FALSE(about.isVisible());
    about.show();
    EXPECT_FALSE(about.PanelMore->isVisible());
    EXPECT_EQ("About KV480pc", about.BtnMore->text().toStdString());
    about.BtnMore->click();
    EXPECT_TRUE(about.PanelMore->isVisible());
    about.BtnMore->click();
    EXPECT_FALSE(about.PanelMore->isVisible());
    EXPECT_EQ("More", about.BtnMore->text().toStdString());
}

// The box as it first shows and with the acknowledgements up, when the More button reads "About
// KV480pc": every caption whole on both.
TEST(AboutTest, BothPagesShowEveryCaptionWhole)
{
    TfrmAbout about;
    about.show();
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(about)) << "first page";
    about.BtnMore->click();
    ASSERT_TRUE(about.PanelMore->isVisible());
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(about)) << "More page";
}

TEST(SplashScreenTest, BorderlessAndCentredOnTheScreen)
{
    TsplashScreen splash;
    EXPECT_EQ(QSize(400, 250), splash.size());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(splash.isVisible()) << "shown only by the program's start-up";
    ASSERT_NE(nullptr, QGuiApplication::primaryScreen());
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().center(), splash.geometry().center());
}

} // namespace
