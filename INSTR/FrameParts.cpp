/*
 * Builds the widgets that the instruction-table frames share: a font helper, plus headings and
 * buttons created as children of a parent at fixed coordinates. The button panel sits at the
 * frame's foot, and its buttons are placed in the panel's own coordinates. returnToHomeFrame swaps
 * the frame for the host's home frame while window updates are locked.
 */
#include "INSTR/FrameParts.h"

#include "Platform/Tkv480Frame.h"
#include "Platform/WindowUpdate.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

QFont msSansSerif(int pixelHeight, bool bold)
{
    QFont font("MS Sans Serif");
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QLabel *makeFrameHeading(QWidget *parent, const char *name, const char *caption, int left, int top)
{
    auto *heading = new QLabel(QString::fromLatin1(caption), parent);
    heading->setObjectName(QString::fromLatin1(name));
    heading->setFont(msSansSerif(16, true));
    heading->move(left, top);
    // adjustSize comes after setFont, so the label's width fits the caption in bold 16-pixel text
    // rather than in the default font.
    heading->adjustSize();
    return heading;
}

QPushButton *makeFrameButton(QWidget *parent, const char *name, const char *caption, int left, int top, int width,
                             int height)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // The geometry is fixed in the parent's coordinates, with no layout to move or resize the
    // button later.
    button->setGeometry(left, top, width, height);
    return button;
}

FrameButtonPanel buildFrameButtonPanel(QWidget *frame)
{
    FrameButtonPanel parts{};
    parts.panel = new QFrame(frame);
    parts.panel->setObjectName("Panel1");
    // The panel is placed in frame coordinates and its buttons in panel coordinates: Exit at 575
    // plus 105 ends at 680, inside the 750-pixel width.
    parts.panel->setGeometry(14, 453, 750, 57);
    parts.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    parts.panel->setLineWidth(2);

    // The frame's operations to reload and to save everything; never shown.
    parts.restore = makeFrameButton(parts.panel, "BtnRestore", "Restore\nValues", 27, 29, 100, 44);
    parts.restore->hide();
    parts.backup = makeFrameButton(parts.panel, "BtnBackup", "Backup\nValues", 153, 29, 100, 44);
    parts.backup->hide();
    parts.upload = makeFrameButton(parts.panel, "BtnUpload", "Upload\nTo KV480", 70, 8, 105, 41);
    parts.download = makeFrameButton(parts.panel, "BtnDownload", "Download\nFrom KV480", 238, 8, 105, 41);
    parts.help = makeFrameButton(parts.panel, "BtnHelp", "Help", 407, 8, 105, 41);
    parts.exit = makeFrameButton(parts.panel, "BtnExit", "Return To\nMain Window", 575, 8, 105, 41);
    return parts;
}

void returnToHomeFrame(QWidget &frame, const _hostInfoStruct *hostInfo)
{
    // A null hostInfo gives no home frame and a null window for the lock, but the frame is still
    // hidden.
    Tkv480Frame *homeFrame = hostInfo ? hostInfo->homeFrame : nullptr;
    try {
        const kv::WindowUpdateLock lock(hostInfo ? hostInfo->mainWindow : nullptr);
        frame.hide();
        if (homeFrame)
            homeFrame->show();
    } catch (...) {
        frame.hide();
        if (homeFrame)
            homeFrame->show();
        // The failure path repeats the swap without the lock, then calls LockWindowUpdate with
        // null so that no lock stays in force.
        kv::LockWindowUpdate(nullptr);
    }
}
