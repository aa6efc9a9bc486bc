#pragma once
// The main window of kv480pc: the home frame over the client area, the status bar with the message
// panel and the clock, and the Tools and Help menus. Its constructor runs the host initialisation and
// the plug-in loader; closing it unloads the plug-ins and releases what the host owns.

#include <QColor>
#include <QMainWindow>

class QAction;
class QMenu;
class QStatusBar;
class QTimer;
class TStatusPanel;
class TfrHome;

class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Throws std::runtime_error("Fatal Error Initializing Program") when the host initialisation fails.
    explicit TMainWindow(QWidget *parent = nullptr);
    ~TMainWindow() override;

    // The client area below the menu bar: home frame, plug-in frames and status bar.
    QWidget *clientArea() const { return clientArea_; }
    int ClientWidth() const;
    int ClientHeight() const;
    const QColor &messagePanelColor() const { return messagePanelColor_; }
    TStatusPanel *panel(int index) const { return panels_[index]; }
    // The button face colour the message panel shows when nothing waits.
    QColor buttonFaceColor() const;

    QStatusBar *mainStatus;
    TfrHome *frmHome;
    QMenuBar *baseMenu;
    QMenu *MenuFileTitle;
    QAction *mnuExit;
    QMenu *MenuToolsTitle;
    QAction *SetBackground;
    QAction *mnuClearBackground;
    QAction *mnuBackupAndRestore;
    QMenu *MenuHelpTitle;
    QAction *ProgramHelp;
    QAction *ProgramAbout;
    QTimer *clockTimer;

    void clockTimerTimer();
    void mainStatusDrawPanel(QPainter &painter, const QRect &rect);
    void SetBackgroundClick();
    void mnuClearBackgroundClick();
    void mnuBackupAndRestoreClick();
    void ProgramAboutClick();
    void ProgramHelpClick();
    void mnuExitClick();
    void frmHomebtnExitClick();
    void frmHomebtnHelpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    // The records and the global pointer must not outlive the window.
    void forgetHostReferences();
    void buildStatusBar();
    void FormShow();
    // Returns false when the close is cancelled.
    bool FormClose();
    // The message panel's double click: opens the error log once per batch of new lines.
    void statusBarWindowProc(QEvent *event);

    QWidget *clientArea_;
    TStatusPanel *panels_[3];
    QColor messagePanelColor_;
    bool shown_ = false;
    bool closed_ = false;
};

// The main window, set while it exists (already during its own construction, as the host
// initialisation reads it).
extern TMainWindow *MainWindow;
