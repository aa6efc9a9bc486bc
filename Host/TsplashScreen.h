#pragma once
// The splash screen, visible while the main window is built and the plug-ins are loaded.

#include <QWidget>

class QLabel;

class TsplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit TsplashScreen(QWidget *owner = nullptr);

    QLabel *Image1;
    QLabel *Label1;
};

// The one splash screen; deleted one second after the main window is first shown.
extern TsplashScreen *splashScreen;
