#pragma once
// The home screen: the host's Exit, Help and Backup buttons, an optional background picture, and one
// button per loaded plug-in that brings the plug-in's frame to the front.

#include "Platform/Tkv480Frame.h"

#include <cstdint>

class QFileDialog;
class QLabel;
class QPushButton;

class TfrHome : public Tkv480Frame {
    Q_OBJECT

public:
    explicit TfrHome(QWidget *owner = nullptr);

    // Places a button for a plug-in's frame; caption may be null. Returns the button, owned by the
    // home frame, or nullptr when it could not be placed.
    QPushButton *addPluginButton(Tkv480Frame *frame, const char *caption);

    // Loads a Windows bitmap into homeBackgroundImage; false when the file is not one.
    bool loadBackgroundImage(const QString &fileName);

    QPushButton *btnExit;
    QPushButton *btnHelp;
    QLabel *homeBackgroundImage;
    QFileDialog *imageFileOpen;
    QPushButton *btnBackupRestore;
    QLabel *Label1;

    void ButtonClickHandler();
    void btnExitClick();
    void btnHelpClick();
    void btnBackupRestoreClick();

    // The plug-in frame a button brings to the front.
    static Tkv480Frame *frameOf(const QPushButton *button);

private:
    void placeFixedButton(QPushButton *button, const char *caption, int left);
    void readBackgroundSetting();
    void placePluginFrame(Tkv480Frame *frame);
    void fitPluginButtonsTo(QPushButton *button);
    void placePluginButton(QPushButton *button) const;

    int32_t lastButtonTop = 0;
    int32_t buttonColumn = 0;
    // Every plug-in button has this width: the usual one, or more when a caption needs it.
    int pluginButtonWidth;
};
