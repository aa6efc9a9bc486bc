#include "Host/TMainWindow.h"

#include "Host/Backup.h"
#include "Host/HostInit.h"
#include "Host/HostRecords.h"
#include "Host/PluginLoader.h"
#include "Host/TBackupRestoreForm.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowUpdate.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <ctime>
#include <stdexcept>

TMainWindow *MainWindow = nullptr;

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 546;
constexpr int kStatusBarHeight = 19;
const QColor kRed(255, 0, 0);

} // namespace

TMainWindow::TMainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    MainWindow = this;
    setObjectName("MainWindow");
    setWindowTitle("Veltano Systems KV480pc");
    setFont(QFont("Tahoma"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName("clientArea");
    clientArea_->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(clientArea_);
    frmHome = new TfrHome(clientArea_);
    buildMenus();
    buildStatusBar();
    clockTimer = new QTimer(this);
    clockTimer->setObjectName("clockTimer");
    clockTimer->setInterval(500);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    messagePanelColor_ = buttonFaceColor();

    if (kv480pcInit() != 0) {
        forgetHostReferences();
        throw std::runtime_error("Fatal Error Initializing Program");
    }

    panels_[0]->installEventFilter(this);
    {
        kv::WindowUpdateLock lock(this);
        frmHome->setGeometry(0, 0, ClientWidth(), ClientHeight() - hostInfo.statusBarHeight);
    }
    hostInfo.backupFunc = createBackup;
    hostInfo.restoreFunc = restoreBackup;
    initializeLoader(".\\Plugins\\");

    connect(frmHome->btnExit, &QPushButton::clicked, this, &TMainWindow::frmHomebtnExitClick);
    connect(frmHome->btnHelp, &QPushButton::clicked, this, &TMainWindow::frmHomebtnHelpClick);
    connect(clockTimer, &QTimer::timeout, this, &TMainWindow::clockTimerTimer);
    clockTimer->start();
    clockTimerTimer();
}

TMainWindow::~TMainWindow()
{
    // A window destroyed without its close sequence still releases the plug-ins and the host records.
    if (!closed_) {
        unloadPlugins();
        hostShutdown();
    }
    kv::htmlHelpCloseAll();
    forgetHostReferences();
}

void TMainWindow::forgetHostReferences()
{
    if (hostInfo.mainWindow == this) {
        hostInfo.mainWindow = nullptr;
        hostInfo.homeFrame = nullptr;
        hostInfo.clockPanel = nullptr;
        hostInfo.messagePanel = nullptr;
        hostInfo.middlePanel = nullptr;
    }
    if (MainWindow == this)
        MainWindow = nullptr;
}

void TMainWindow::buildMenus()
{
    baseMenu = menuBar();
    baseMenu->setObjectName("baseMenu");
    MenuFileTitle = baseMenu->addMenu(QString());
    MenuFileTitle->setObjectName("MenuFileTitle");
    MenuFileTitle->setEnabled(false);
    mnuExit = MenuFileTitle->addAction("E&xit");
    mnuExit->setObjectName("mnuExit");
    mnuExit->setEnabled(false);

    MenuToolsTitle = baseMenu->addMenu("&Tools");
    MenuToolsTitle->setObjectName("MenuToolsTitle");
    SetBackground = MenuToolsTitle->addAction("Set Background Image");
    SetBackground->setObjectName("SetBackground");
    mnuClearBackground = MenuToolsTitle->addAction("Clear Background Image");
    mnuClearBackground->setObjectName("mnuClearBackground");
    mnuBackupAndRestore = MenuToolsTitle->addAction("Backup And Restore...");
    mnuBackupAndRestore->setObjectName("mnuBackupAndRestore");
    mnuBackupAndRestore->setVisible(false);

    MenuHelpTitle = baseMenu->addMenu("&Help");
    MenuHelpTitle->setObjectName("MenuHelpTitle");
    ProgramHelp = MenuHelpTitle->addAction("&Help");
    ProgramHelp->setObjectName("ProgramHelp");
    ProgramAbout = MenuHelpTitle->addAction("&About KV480pc");
    ProgramAbout->setObjectName("ProgramAbout");

    connect(mnuExit, &QAction::triggered, this, &TMainWindow::mnuExitClick);
    connect(SetBackground, &QAction::triggered, this, &TMainWindow::SetBackgroundClick);
    connect(mnuClearBackground, &QAction::triggered, this, &TMainWindow::mnuClearBackgroundClick);
    connect(mnuBackupAndRestore, &QAction::triggered, this, &TMainWindow::mnuBackupAndRestoreClick);
    connect(ProgramHelp, &QAction::triggered, this, &TMainWindow::ProgramHelpClick);
    connect(ProgramAbout, &QAction::triggered, this, &TMainWindow::ProgramAboutClick);
}

void TMainWindow::buildStatusBar()
{
    mainStatus = new QStatusBar(this);
    mainStatus->setObjectName("mainStatus");
    mainStatus->setSizeGripEnabled(false);
    mainStatus->setFixedSize(kClientWidth, kStatusBarHeight);
    setStatusBar(mainStatus);
    // Placed by hand rather than by the status bar's layout: the three widths add up to more than the
    // window is wide, and the clock panel is cut at the window's edge as it always was.
    const int widths[3] = {400, 300, 100};
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new TStatusPanel(mainStatus);
        panels_[i]->setObjectName(QString("panel%1").arg(i));
        panels_[i]->setGeometry(left, 0, widths[i], kStatusBarHeight);
        left += widths[i];
    }
    panels_[0]->setDrawPanel([this](QPainter &painter, const QRect &rect) { mainStatusDrawPanel(painter, rect); });
}

int TMainWindow::ClientWidth() const
{
    return clientArea_->width();
}

int TMainWindow::ClientHeight() const
{
    return clientArea_->height() + mainStatus->height();
}

QColor TMainWindow::buttonFaceColor() const
{
    return palette().color(QPalette::Button);
}

void TMainWindow::clockTimerTimer()
{
    try {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char text[60];
        std::strftime(text, sizeof text, " %H:%M:%S ", &local);
        panels_[2]->setText(QString::fromLatin1(text));
        if (hostInfo.errorFlag != 0) {
            messagePanelColor_ = messagePanelColor_ == buttonFaceColor() ? kRed : buttonFaceColor();
            panels_[0]->update();
        }
    } catch (...) {
    }
}

void TMainWindow::mainStatusDrawPanel(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, messagePanelColor_);
    painter.setPen(messagePanelColor_ == buttonFaceColor() ? Qt::black : Qt::white);
    painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignVCenter, panels_[0]->text());
}

bool TMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panels_[0] && event->type() == QEvent::MouseButtonDblClick)
        statusBarWindowProc(event);
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::statusBarWindowProc(QEvent *)
{
    try {
        if (hostInfo.errorFlag == 0)
            return;
        hostInfo.errorFlag = 0;
        if (errorForm)
            kv::showModal(*errorForm);
        messagePanelColor_ = buttonFaceColor();
        panels_[0]->setText(QString());
        panels_[0]->update();
    } catch (...) {
    }
}

void TMainWindow::SetBackgroundClick()
{
    kv::TIniFile ini(kv::programPath("KV480pc.ini"));
    if (kv::showModal(*frmHome->imageFileOpen) != kv::mrOk || frmHome->imageFileOpen->selectedFiles().isEmpty())
        return;
    const QString file = frmHome->imageFileOpen->selectedFiles().constFirst();
    if (!frmHome->loadBackgroundImage(file)) {
        kv::messageBox("The file you selected could not be loaded.\r\rPlease make sure it is a Windows Bitmap file.",
                       "File Error", kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
        frmHome->homeBackgroundImage->hide();
        return;
    }
    frmHome->homeBackgroundImage->show();
    ini.WriteString("CONFIG", "BackgroundImage", kv::toAnsi(file));
}

void TMainWindow::mnuClearBackgroundClick()
{
    kv::TIniFile ini(kv::programPath("KV480pc.ini"));
    ini.WriteString("CONFIG", "BackgroundImage", "NULL");
    frmHome->homeBackgroundImage->hide();
}

void TMainWindow::mnuBackupAndRestoreClick()
{
    showBackupRestoreDialog(this);
}

void TMainWindow::ProgramAboutClick()
{
    if (frmAbout)
        frmAbout->show();
}

void TMainWindow::ProgramHelpClick()
{
    frmHome->btnHelpClick();
}

void TMainWindow::mnuExitClick()
{
    frmHome->btnExitClick();
}

void TMainWindow::frmHomebtnExitClick()
{
    frmHome->btnExitClick();
}

void TMainWindow::frmHomebtnHelpClick()
{
    frmHome->btnHelpClick();
}

void TMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TMainWindow::FormShow()
{
    // Waits on a timer rather than sleeping, so that the window paints itself while the splash stays.
    QTimer::singleShot(1000, this, [] {
        delete splashScreen;
        splashScreen = nullptr;
    });
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

void TMainWindow::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TMainWindow::FormClose()
{
    if (hostInfo.dataNotSaved != 0
        && kv::messageBox("There is data that has not been saved.\nAre you sure you want to close the program?",
                          "Confirm", kv::MB_YESNO | kv::MB_ICONQUESTION | kv::MB_TASKMODAL)
               != kv::IDYES)
        return false;
    unloadPlugins();
    hostShutdown();
    closed_ = true;
    return true;
}
