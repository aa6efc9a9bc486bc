#pragma once
// What the working frames of the plug-ins that hold the instruction table share: their fonts and
// buttons, the panel at their foot (the hidden Restore and Backup buttons, Upload, Download, Help
// and the return to the main window), and that return itself.

#include "Platform/HostRecords.h"

#include <QFont>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// "MS Sans Serif" at a pixel height, as the frames' titles and lists use it.
QFont msSansSerif(int pixelHeight, bool bold = false);

// A frame's heading in bold 16-pixel "MS Sans Serif" at a position, as wide as its caption.
QLabel *makeFrameHeading(QWidget *parent, const char *name, const char *caption, int left, int top);

QPushButton *makeFrameButton(QWidget *parent, const char *name, const char *caption, int left, int top, int width,
                             int height);

struct FrameButtonPanel {
    QFrame *panel;
    QPushButton *restore; // hidden: the frame's reload
    QPushButton *backup;  // hidden: the frame's save
    QPushButton *upload;
    QPushButton *download;
    QPushButton *help;
    QPushButton *exit;
};

// The raised panel "Panel1" at the frame's foot with its six buttons, named as the forms name them.
FrameButtonPanel buildFrameButtonPanel(QWidget *frame);

// Hides the frame and shows the host's home frame while the main window's updates are locked.
// Whatever fails on the way, the user ends up on the home frame.
void returnToHomeFrame(QWidget &frame, const _hostInfoStruct *hostInfo);
