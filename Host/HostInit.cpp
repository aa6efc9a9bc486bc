#include "Host/HostInit.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Platform/Paths.h"

#ifdef KV_HOST_HAS_COMM_HOLDER
#include "Communications/VSIcommClass.h"
#endif

#include <QStatusBar>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// A start-up failure: its line in the start-up log, its reason and two lines of advice in the error log
// window, and a word on the message panel that makes the user look there.
void reportInitFailure(const char *logLine, const char *reason)
{
    logInitError(logLine);
    if (hostInfo.errorSink) {
        hostInfo.errorSink(reason);
        hostInfo.errorSink("Re-Start the application.  If this error appears again,");
        hostInfo.errorSink("please contact your sales and support representitive.");
    }
    if (hostInfo.messagePanel)
        hostInfo.messagePanel->setText("Initialization Error <Double-Click For Details>");
}

void freePathRecord()
{
    freeTextList(hostPaths.restrictedDirectories);
    hostPaths.restrictedDirectories = nullptr;
    freeTextList(hostPaths.testFileExtensions);
    hostPaths.testFileExtensions = nullptr;
    std::free(hostPaths.testDataDirectory);
    hostPaths.testDataDirectory = nullptr;
    std::free(hostPaths.pluginDirectory);
    hostPaths.pluginDirectory = nullptr;
}

int fail(const char *logLine, const char *reason)
{
    freePathRecord();
    reportInitFailure(logLine, reason);
    return -2;
}

const char *const kNoMemory = "Memory Error.  System has no available memory.";

int fillPathRecord()
{
    char workingDirectory[510];
    if (!::getcwd(workingDirectory, sizeof workingDirectory))
        return fail("could not get current working directory", "Unable to locate current working directory.");
    std::string cwd = workingDirectory;
    if (!cwd.empty() && cwd.back() == '/')
        cwd.pop_back();

    hostPaths.pluginDirectory = heapCopy(cwd + "/Plugins/");
    if (!hostPaths.pluginDirectory)
        return fail("pluginDirectory could not be malloc'ed", kNoMemory);
    hostPaths.testDataDirectory = heapCopy(cwd + "/Data/");
    if (!hostPaths.testDataDirectory)
        return fail("testDataDirectory could not be malloc'ed", kNoMemory);

    hostPaths.testFileExtensions = static_cast<char **>(std::calloc(2, sizeof(char *)));
    if (!hostPaths.testFileExtensions)
        return fail("testFileExtensions could not be malloc'ed", kNoMemory);
    hostPaths.testFileExtensions[0] = heapCopy(".480");
    if (!hostPaths.testFileExtensions[0])
        return fail("testFileExtensions[0] could not be malloc'ed", kNoMemory);

    const std::vector<std::string> restricted = restrictedDirectoryNames();
    hostPaths.restrictedDirectories = static_cast<char **>(std::calloc(restricted.size() + 1, sizeof(char *)));
    if (!hostPaths.restrictedDirectories)
        return fail("restrictedDirectories could not be malloc'ed", kNoMemory);
    for (size_t i = 0; i < restricted.size(); ++i) {
        hostPaths.restrictedDirectories[i] = heapCopy(restricted[i]);
        if (!hostPaths.restrictedDirectories[i])
            return fail("restrictedDirectories could not be malloc'ed", kNoMemory);
    }
    return 0;
}

} // namespace

void enterProgramDirectory()
{
    (void)::chdir(kv::programDir().c_str());
}

std::vector<std::string> restrictedDirectoryNames()
{
    return {"/usr/", "/etc/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/boot/", kv::programDir()};
}

int kv480pcInit()
{
    try {
        try {
            errorForm = new TerrorForm();
        } catch (const std::bad_alloc &) {
            logInitError("errorForm could not be created with new().");
            logInitError("Unspecified exception in kv480pcInit().");
            return -3;
        }
#ifdef KV_HOST_HAS_COMM_HOLDER
        // One holder for the whole run, never freed: transfer threads may still release it while the
        // program ends.
        if (!hostInfo.commHolder)
            hostInfo.commHolder = new VSIcommClass();
#endif
        if (!hostInfo.userName)
            hostInfo.userName = heapCopy("admin");
        hostInfo.errorSink = reportError;

        TMainWindow *window = MainWindow;
        hostInfo.mainWindow = window;
        hostInfo.homeFrame = window ? window->frmHome : nullptr;
        hostInfo.clockPanel = window ? window->panel(2) : nullptr;
        hostInfo.messagePanel = window ? window->panel(0) : nullptr;
        hostInfo.middlePanel = window ? window->panel(1) : nullptr;
        hostInfo.statusBarHeight = window ? window->mainStatus->height() : 0;
        hostInfo.errorFlag = 0;

        return fillPathRecord();
    } catch (...) {
        freePathRecord();
        reportInitFailure("Unspecified exception in kv480pcInit().",
                          "An unspecified fatal error occurred while initializing program.");
        return -3;
    }
}

int hostShutdown()
{
    try {
        freePathRecord();
        if (errorForm) {
            errorForm->close();
            delete errorForm;
            errorForm = nullptr;
        }
        return 0;
    } catch (...) {
        return -3;
    }
}
