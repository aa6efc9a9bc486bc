#include "Host/PluginLoader.h"

#include "Host/HostRecords.h"
#include "Host/TfrHome.h"
#include "Platform/LogFile.h"
#include "Platform/Paths.h"
#include "Platform/PluginExports.h"

#include <QLabel>
#include <QPushButton>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace {

// One loaded (or loading) plug-in. The texts are C heap copies owned by the record.
struct _pluginInfoStruct {
    void *packageHandle = nullptr;
    char *pluginModuleName = nullptr;
    char *pluginName = nullptr;
    kvMainFormFunc mainFormFunc = nullptr;
    kvMainButtonFunc mainButtonFunc = nullptr;
    kvInitializeFunc initFunc = nullptr;
    kvShutdownFunc shutdownFunc = nullptr;
    kvSetupFunc setupFunc = nullptr;
    QPushButton *mainButton = nullptr;
    Tkv480Frame *mainForm = nullptr;
    char *buttonCaption = nullptr;
};

// The loader's copy of the plug-in directory; its presence means the loader was initialised.
char *loaderDirectory = nullptr;
// The fully loaded plug-ins, first loaded at the bottom.
std::vector<_pluginInfoStruct *> pluginStack;

// A package error: dlopen's own message.
struct EPackage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text copy failed.
struct CopyError : std::runtime_error {
    CopyError() : std::runtime_error("copy failed") {}
};

std::string format(const char *pattern, const std::string &a, const std::string &b = {})
{
    // Messages that carry the package name are bounded, so that a very long path cannot make a log line
    // of any length.
    char buffer[1023];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
    return buffer;
}

void logAndReport(const std::string &logLine, const std::string &path)
{
    logLoaderError(logLine.c_str());
    reportLoaderError(format("Could not load Module %s", path).c_str());
}

void setMessagePanel(const char *text)
{
    if (hostInfo.messagePanel)
        hostInfo.messagePanel->setText(QString::fromLatin1(text));
}

void freeTexts(_pluginInfoStruct *p)
{
    std::free(p->pluginModuleName);
    std::free(p->pluginName);
    std::free(p->buttonCaption);
    p->pluginModuleName = p->pluginName = p->buttonCaption = nullptr;
}

char *copyText(const char *text)
{
    char *copy = heapCopy(text ? text : "");
    if (!copy)
        throw CopyError();
    return copy;
}

template <typename F> F findExport(void *handle, const char *name)
{
    return reinterpret_cast<F>(::dlsym(handle, name));
}

// Deletes what the plug-in made, lets it shut down, and only then unloads its code. Each step is
// guarded: the plug-in is being released because it misbehaved, and a throwing frame or pshutdown must
// neither stop its release nor make it run twice.
int32_t releasePlugin(_pluginInfoStruct *p)
{
    try {
        delete p->mainForm;
    } catch (...) {
    }
    p->mainForm = nullptr;
    try {
        delete p->mainButton;
    } catch (...) {
    }
    p->mainButton = nullptr;
    try {
        if (p->shutdownFunc)
            p->shutdownFunc();
    } catch (...) {
    }
    if (p->packageHandle)
        ::dlclose(p->packageHandle);
    freeTexts(p);
    delete p;
    return -1;
}

// The steps from the first call into the plug-in to its button. Returns the failing step's message,
// or an empty text when the plug-in is fully bound.
std::string bindPlugin(_pluginInfoStruct *p, const std::string &path)
{
    p->initFunc = findExport<kvInitializeFunc>(p->packageHandle, "initialize");
    if (!p->initFunc)
        return format("Could not find initialize() while loading %s", path);
    const char *name = p->initFunc("kv480pc");
    if (!name)
        return format("p->initFunc() returned NULL while loading %s", path);

    p->setupFunc = findExport<kvSetupFunc>(p->packageHandle, "setup");
    if (!p->setupFunc)
        return format("Could not find setup() while loading %s", path);
    p->shutdownFunc = findExport<kvShutdownFunc>(p->packageHandle, "pshutdown");
    if (!p->shutdownFunc)
        return format("Could not find pshutdown() while loading %s", path);
    p->mainFormFunc = findExport<kvMainFormFunc>(p->packageHandle, "getMainForm");
    if (!p->mainFormFunc)
        return format("Could not find getMainForm() while loading %s", path);
    p->mainButtonFunc = findExport<kvMainButtonFunc>(p->packageHandle, "getMainButton");
    if (!p->mainButtonFunc)
        return format("Could not find getMainButton() while loading %s", path);

    p->pluginName = copyText(name);
    p->pluginModuleName = copyText(path.c_str());

    if (p->setupFunc(&hostInfo, &hostPaths) != 0)
        return format("Error calling p->setupFunc() in loadPlugin() while loading %s", path);
    p->mainForm = p->mainFormFunc();
    if (!p->mainForm)
        return format("Error calling p->mainFormFunc() in loadPlugin() while loading %s", path);
    const char *caption = p->mainButtonFunc();
    if (!caption)
        return format("Error calling p->mainButtonFunc() in loadPlugin() while loading %s", path);
    p->buttonCaption = copyText(caption);

    auto *home = qobject_cast<TfrHome *>(hostInfo.homeFrame);
    p->mainButton = home ? home->addPluginButton(p->mainForm, p->buttonCaption) : nullptr;
    if (!p->mainButton)
        return format("Error registering Main Frame & Main Frame Button in loadPlugin() while loading %s", path);
    return {};
}

int32_t loadPlugin(const std::string &fileName, const char *dir)
{
    std::string path;
    try {
        path = std::string(dir) + fileName;
    } catch (...) {
        logLoaderError(format("Could not allocate space for pluginModuleName while loading %s", fileName).c_str());
        reportLoaderError("Memory Error.  System has no available memory.");
        return -3;
    }

    void *handle = nullptr;
    try {
        // Every symbol bound now, and the plug-in's symbols kept to itself: two plug-ins carry
        // their own copies of the same code.
        handle = ::dlopen(kv::winPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = ::dlerror();
            throw EPackage(why ? why : "unknown error");
        }
    } catch (const EPackage &e) {
        logAndReport(format("LoadPackage() could not load Module %s with EPackage Error: %s", path, e.what()), path);
        return -3;
    } catch (...) {
        logAndReport(format("LoadPackage() could not load Module %s", path), path);
        return -3;
    }

    _pluginInfoStruct *p = nullptr;
    try {
        p = new _pluginInfoStruct;
    } catch (...) {
        logAndReport(format("Failed new() in loadPlugin() while loading %s", path), path);
        return -3;
    }
    p->packageHandle = handle;

    std::string failure;
    const char *exceptionMessage = nullptr;
    try {
        failure = bindPlugin(p, path);
        // Inside the try: a plug-in that cannot be put on the stack is released like any other that
        // failed, never left bound with nobody to unload it.
        if (failure.empty())
            pluginStack.push_back(p);
    } catch (const CopyError &) {
        exceptionMessage = "Memory error in loadPlugin() while loading %s";
    } catch (...) {
        exceptionMessage = "Unspecified Exception in loadPlugin() while loading %s";
    }
    // Released only after the handler has ended: the exception may be of the plug-in's own type, whose
    // destructor is gone once the plug-in is unloaded.
    if (exceptionMessage) {
        logAndReport(format(exceptionMessage, path), path);
        releasePlugin(p);
        return -3;
    }
    if (!failure.empty()) {
        logAndReport(failure, path);
        return releasePlugin(p);
    }
    return 0;
}

// Shuts one loaded plug-in down and unloads it. Every step runs even when an earlier one failed;
// failures are only logged, since the program is closing.
void unloadPlugin(_pluginInfoStruct *p, const std::string &path)
{
    const auto log = [&](const char *pattern) { logLoaderError(format(pattern, path).c_str()); };
    try {
        if (p->mainForm)
            p->mainForm->hide();
        if (p->mainButton)
            p->mainButton->setVisible(false);
    } catch (...) {
        log("Unspecified non-fatal Exception in unloadPlugins() while unloading %s");
    }
    try {
        if (!p->shutdownFunc || p->shutdownFunc() != 0)
            log("Exception in p->shutdownFunc() while unloading %s");
    } catch (...) {
        log("Exception in p->shutdownFunc() while unloading %s");
    }
    try {
        delete p->mainButton;
        p->mainButton = nullptr;
    } catch (...) {
        log("Exception in unloadPlugins() deleting mainButton unloading %s");
    }
    try {
        delete p->mainForm;
        p->mainForm = nullptr;
    } catch (...) {
        log("Exception in unloadPlugins() deleting mainForm unloading %s");
    }
    freeTexts(p);
    if (p->packageHandle && ::dlclose(p->packageHandle) != 0)
        log("Exception in unloadPlugins() calling UnloadPackage() unloading %s");
    delete p;
}

int32_t load()
{
    if (!loaderDirectory || !*loaderDirectory) {
        setMessagePanel("Error Loading Plugins");
        logLoaderError("pluginDirectory is NULL or empty!");
        reportLoaderError("Fatal Error - Unable to find plugin directory.");
        return -1;
    }
    try {
        std::vector<std::string> files = kv::listDirectory(loaderDirectory, "*.so");
        // Normal files only: hidden ones are not plug-ins.
        std::erase_if(files, [](const std::string &name) { return name.front() == '.'; });
        if (files.empty()) {
            setMessagePanel("No Plugin Modules Found");
            return 0;
        }
        int loaded = 0;
        for (const std::string &file : files)
            if (loadPlugin(file, loaderDirectory) == 0)
                ++loaded;
        if (loaded == 0) {
            logLoaderError("BPL packages found but none could be loaded");
            reportLoaderError("No plugin modules found.");
            // Set last, so that the panel names the outcome rather than the last failure.
            setMessagePanel("No Plugin Modules Found");
        }
        return 0;
    } catch (...) {
        setMessagePanel("Error Loading Plugins");
        logLoaderError("Unspecified Exception in load()");
        reportLoaderError("An unspecified fatal error occurred while loading plugins.");
        return -3;
    }
}

} // namespace

void logLoaderError(const char *text)
{
    kv::appendLogLine("loaderr.log", text);
}

void reportLoaderError(const char *text)
{
    if (hostInfo.errorSink) {
        hostInfo.errorSink(text);
        hostInfo.errorSink("If this error has appeared more than once,");
        hostInfo.errorSink("please contact your sales and support representitive.");
    }
    setMessagePanel("Loader Error <Double Click For Details>");
}

int32_t initializeLoader(const char *pluginDir)
{
    try {
        if (loaderDirectory) {
            logLoaderError("Trying to call initializeLoader twice!");
            reportLoaderError("Attempting to call loader once.  This error is not serious.");
            return -1;
        }
        if (!pluginDir || !*pluginDir) {
            logLoaderError("pluginDir is NULL or empty");
            reportLoaderError("Fatal Error - Unable to find plugin directory.");
            return -1;
        }
        loaderDirectory = heapCopy(pluginDir);
        if (!loaderDirectory) {
            logLoaderError("Memory allocation error in initializeLoader()");
            reportLoaderError("Memory Error.  System has no available memory.");
            return -1;
        }
        return load() != 0 ? -1 : 0;
    } catch (...) {
        logLoaderError("Unspecified Exception in initializeLoader()");
        reportLoaderError("An unspecified fatal error occurred while loading plugins.");
        return -3;
    }
}

int32_t unloadPlugins()
{
    std::string path;
    try {
        while (!pluginStack.empty()) {
            _pluginInfoStruct *p = pluginStack.back();
            try {
                path = p->pluginModuleName ? p->pluginModuleName : "<module name error>";
                unloadPlugin(p, path);
                pluginStack.pop_back();
            } catch (...) {
                if (!pluginStack.empty() && pluginStack.back() == p)
                    pluginStack.pop_back();
                logLoaderError(format("Unspecified Exception in unloadPlugins() while loop unloading %s", path).c_str());
            }
        }
        std::free(loaderDirectory);
        loaderDirectory = nullptr;
        // The stack's storage goes too: after the close the loader holds nothing.
        std::vector<_pluginInfoStruct *>().swap(pluginStack);
        return 0;
    } catch (...) {
        logLoaderError(format("Unspecified Exception in unloadPlugins() while unloading %s", path).c_str());
        return -3;
    }
}

std::vector<std::string> loadedPlugins()
{
    std::vector<std::string> paths;
    for (const _pluginInfoStruct *p : pluginStack)
        paths.emplace_back(p->pluginModuleName ? p->pluginModuleName : "");
    return paths;
}
