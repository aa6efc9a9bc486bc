/*
 * Builds a fixed 400 by 250 frameless splash window from a picture label scaled to fill it and a
 * small white notice label near its bottom left, then centres the window on the primary screen.
 */
#include "Host/TsplashScreen.h"

#include "Host/Pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TsplashScreen *splashScreen = nullptr;

TsplashScreen::TsplashScreen(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("splashScreen");
    setFixedSize(400, 250);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 400, 250);
    Image1->setScaledContents(true);
    Image1->setPixmap(splashPicture(QSize(400, 250)));

    Label1 = new QLabel("Loading plug-ins...", this);
    Label1->setObjectName("Label1");
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont notice("Tahoma");
    notice.setPixelSize(9);
    Label1->setFont(notice);
    Label1->setStyleSheet("color: white");
    Label1->move(8, 232);
    Label1->adjustSize();

    // Without a primary screen the window keeps its default position; centring subtracts the
    // window's own centre.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
