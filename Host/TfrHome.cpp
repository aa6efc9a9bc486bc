/*
 * Builds the home screen with three fixed buttons in the bottom-right corner and an optional
 * full-size background picture chosen in KV480pc.ini. Plug-ins call addPluginButton to get a
 * button in the left-hand columns; the button carries its frame as a property, and
 * ButtonClickHandler reads it back through frameOf to refresh and raise that frame. The frame
 * itself is moved into the main window's client area, so hostInfo.mainWindow must be a TMainWindow
 * before any plug-in registers.
 */
#include "Host/TfrHome.h"

#include "Host/HostRecords.h"
#include "Host/TBackupRestoreForm.h"
#include "Host/TMainWindow.h"
#include "Platform/AnsiText.h"
#include "Platform/DialogFolder.h"
#include "Platform/Paths.h"
#include "Platform/PictureFile.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowUpdate.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <stdexcept>

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 45;
// Dynamic property names that tie each plug-in button to its frame and its column; a button that
// has the column property counts as a plug-in button when the widths are refitted.
constexpr const char *kFrameProperty = "kvPluginFrame";
constexpr const char *kColumnProperty = "kvHomeColumn";
constexpr int kButtonGap = 8;

} // namespace

TfrHome::TfrHome(QWidget *owner)
    : Tkv480Frame(owner), pluginButtonWidth(kButtonWidth)
{
    setObjectName("frmHome");
    resize(792, 527);
    setAutoFillBackground(true);
    QPalette workSpace = palette();
    workSpace.setColor(QPalette::Window, QColor(171, 171, 171));
    setPalette(workSpace);

    homeBackgroundImage = new QLabel(this);
    homeBackgroundImage->setObjectName("homeBackgroundImage");
    homeBackgroundImage->setGeometry(0, 0, 792, 527);
    homeBackgroundImage->setScaledContents(true);
    homeBackgroundImage->hide();

    btnExit = new QPushButton(this);
    btnExit->setObjectName("btnExit");
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName("btnHelp");
    btnBackupRestore = new QPushButton(this);
    btnBackupRestore->setObjectName("btnBackupRestore");

    imageFileOpen = new QFileDialog(this, "Select Background Image");
    imageFileOpen->setObjectName("imageFileOpen");
    imageFileOpen->setOption(QFileDialog::DontUseNativeDialog);
    imageFileOpen->setNameFilter("Bitmap (*.bmp)");
    imageFileOpen->setDefaultSuffix("bmp");
    imageFileOpen->setFileMode(QFileDialog::ExistingFile);
    imageFileOpen->setDirectory(kv::dialogStartFolder(QString()));
    imageFileOpen->setSizeGripEnabled(true);

    Label1 = new QLabel("Veltano Systems - KV480 Electrical Safety Analyzer", this);
    Label1->setObjectName("Label1");
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont notice("Tahoma");
    notice.setPixelSize(11);
    Label1->setFont(notice);
    Label1->move(8, 504);
    Label1->adjustSize();

    // At the designed width of 792 the fixed buttons start at 684, 576 and 468, each 100 wide with
    // 8 between them. A failure here leaves the frame without these settings and resets the
    // plug-in layout counters.
    try {
        placeFixedButton(btnExit, "Exit\nProgram", width() - 108);
        placeFixedButton(btnHelp, "Help", width() - 216);
        placeFixedButton(btnBackupRestore, "Backup And\nRestore", width() - 324);
        readBackgroundSetting();
    } catch (...) {
        lastButtonTop = 8;
        buttonColumn = 0;
    }

    connect(btnBackupRestore, &QPushButton::clicked, this, &TfrHome::btnBackupRestoreClick);
}

void TfrHome::placeFixedButton(QPushButton *button, const char *caption, int left)
{
    button->setText(QString::fromLatin1(caption));
    // The fixed buttons sit 8 above the frame's bottom edge: at height 527 the top is 527 - 53 =
    // 474 and the bottom 474 + 45 = 519.
    button->setGeometry(left, height() - 53, kButtonWidth, kButtonHeight);
    button->update();
}

void TfrHome::readBackgroundSetting()
{
    try {
        const kv::TIniFile ini(kv::programPath("KV480pc.ini"));
        // "NULL", which is also the default when the key is absent, means no picture; "default"
        // means Background.bmp beside the program; anything else is converted by kv::winPath.
        const std::string setting = ini.ReadString("CONFIG", "BackgroundImage", "NULL");
        if (setting == "NULL") {
            homeBackgroundImage->hide();
            return;
        }
        const std::string file = setting == "default" ? kv::programPath("Background.bmp") : kv::winPath(setting);
        // The picture is shown only when the file loads as a bitmap; any failure, including
        // reading the ini file, hides it.
        homeBackgroundImage->setVisible(loadBackgroundImage(QString::fromStdString(file)));
    } catch (...) {
        homeBackgroundImage->hide();
    }
}

bool TfrHome::loadBackgroundImage(const QString &fileName)
{
    QPixmap picture;
    if (!kv::loadPictureFile(picture, QFile::encodeName(fileName).toStdString(), "BMP"))
        return false;
    homeBackgroundImage->setPixmap(picture);
    return true;
}

QPushButton *TfrHome::addPluginButton(Tkv480Frame *frame, const char *caption)
{
    // Saved so that a failure after the counters have moved can put them back, leaving the next
    // button where this one would have gone.
    const int32_t previousColumn = buttonColumn;
    const int32_t previousTop = lastButtonTop;
    QPushButton *button = nullptr;
    try {
        button = new QPushButton(this);
    } catch (...) {
        return nullptr;
    }
    try {
        if (!frame)
            throw std::invalid_argument("addPluginButton: no frame");
        int top;
        // A new button goes below the last one in steps of 53 (45 high plus an 8 gap) and must end
        // above the fixed buttons at height() - 53. At height 527 the tops run 8, 61, ..., 379;
        // after 379 the next would end at 477, past 474, so it starts a new column at 8. The first
        // button, with lastButtonTop 0, goes to 8.
        if (lastButtonTop + 98 > height() - 53) {
            top = 8;
            ++buttonColumn;
        } else {
            top = lastButtonTop == 0 ? 8 : lastButtonTop + 53;
        }
        lastButtonTop = top;
        button->setProperty(kColumnProperty, buttonColumn);
        button->move(0, top);
        // Only y is taken from the move; placePluginButton sets x from the column and the shared
        // width.
        placePluginButton(button);
        button->setVisible(true);
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, &TfrHome::ButtonClickHandler);

        placePluginFrame(frame);
        button->setProperty(kFrameProperty, QVariant::fromValue(static_cast<QObject *>(frame)));
        if (caption)
            button->setText(kv::fromAnsi(caption));
        // Done after the caption is set, since the caption decides the width the button needs.
        fitPluginButtonsTo(button);
        button->update();
        return button;
    } catch (...) {
        button->hide();
        delete button;
        buttonColumn = previousColumn;
        lastButtonTop = previousTop;
        return nullptr;
    }
}

// A caption wider than the usual button widens every plug-in button, and the columns move apart,
// so that no caption is cut and the columns stay even.
void TfrHome::fitPluginButtonsTo(QPushButton *button)
{
    const int needed = button->sizeHint().width();
    if (needed <= pluginButtonWidth)
        return;
    pluginButtonWidth = needed;
    // Only direct children that have a column property are placed again, so the fixed buttons keep
    // their size.
    for (QPushButton *placed : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (placed->property(kColumnProperty).isValid())
            placePluginButton(placed);
}

void TfrHome::placePluginButton(QPushButton *button) const
{
    const int column = button->property(kColumnProperty).toInt();
    // Columns are pluginButtonWidth plus 8 apart, starting at 8: with width 100, column 1 starts
    // at 116; if a caption needs 130, it moves to 146.
    button->setGeometry(column * (pluginButtonWidth + kButtonGap) + kButtonGap, button->y(), pluginButtonWidth,
                        kButtonHeight);
}

void TfrHome::placePluginFrame(Tkv480Frame *frame)
{
    auto *mainWindow = qobject_cast<TMainWindow *>(hostInfo.mainWindow);
    if (!mainWindow)
        throw std::logic_error("addPluginButton: no main window");
    // The frame stays hidden until its button is pressed, and fills the client area above the
    // status bar, so an 800 by 560 client area with a 20-high status bar gives 800 by 540.
    frame->hide();
    frame->setParent(mainWindow->clientArea());
    frame->setGeometry(0, 0, mainWindow->ClientWidth(), mainWindow->ClientHeight() - hostInfo.statusBarHeight);
}

Tkv480Frame *TfrHome::frameOf(const QPushButton *button)
{
    if (!button)
        return nullptr;
    // Null when the button has no frame property or the stored object is not a Tkv480Frame.
    return qobject_cast<Tkv480Frame *>(button->property(kFrameProperty).value<QObject *>());
}

void TfrHome::ButtonClickHandler()
{
    // Updates to the main window are held back while the frame refreshes and comes to the front,
    // and are released afterwards in every case, since the catch swallows all failures.
    kv::LockWindowUpdate(hostInfo.mainWindow);
    try {
        Tkv480Frame *frame = frameOf(qobject_cast<QPushButton *>(sender()));
        if (!frame)
            throw std::logic_error("plug-in button without frame");
        frame->refreshFrame();
        frame->show();
        frame->raise();
    } catch (...) {
        // When the frame cannot be shown, the home frame is shown instead.
        if (hostInfo.homeFrame)
            hostInfo.homeFrame->show();
    }
    kv::LockWindowUpdate(nullptr);
}

void TfrHome::btnExitClick()
{
    if (hostInfo.mainWindow)
        hostInfo.mainWindow->close();
}

void TfrHome::btnHelpClick()
{
    kv::shellOpen(kv::programPath("KV480PC.CHM"), kv::SW_RESTORE);
}

void TfrHome::btnBackupRestoreClick()
{
    showBackupRestoreDialog(this);
}
