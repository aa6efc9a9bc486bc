// kv480pc: its own directory as the current directory, the splash screen, then the main window
// (which initialises the host and loads the plug-ins), then the message loop until the main window
// closes.

#include "Host/HostInit.h"
#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <QApplication>
#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("KV480pc");
    // Started by its full path or from a desktop entry, the program still finds its own Plugins and
    // Data folders and ini files: every relative path it uses is taken from its program directory.
    enterProgramDirectory();

    splashScreen = new TsplashScreen();
    hostPaths.exeDirectory = heapCopy(kv::programDir());
    splashScreen->show();
    splashScreen->repaint();
    QApplication::processEvents();

    std::unique_ptr<TMainWindow> mainWindow;
    try {
        mainWindow = std::make_unique<TMainWindow>();
        frmAbout = new TfrmAbout(mainWindow.get());
        mainWindow->show();
        QApplication::exec();
    } catch (const std::exception &e) {
        kv::messageBox(e.what(), "KV480pc", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    } catch (...) {
        kv::messageBox("Unknown exception", "KV480pc", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    }
    mainWindow.reset();
    frmAbout = nullptr;
    delete splashScreen;
    splashScreen = nullptr;
    // A failed start-up ends before the close sequence; release what the initialisation built.
    hostShutdown();
    return 0;
}
