#pragma once
// The plug-in loader: loads every plug-in of the plug-in directory at start-up ("*.so", in name
// order), binds its exports by name, gives it the host records and a home-screen button, and at close
// shuts the plug-ins down and unloads them in the reverse order of loading. A plug-in that fails any
// step is logged to "loaderr.log", reported in the error log window and released; the others still
// load.

#include <cstdint>
#include <string>
#include <vector>

// 0 success, -1 refused or failed, -2 copy failure, -3 exception. Called once, by the main window,
// with ".\\Plugins\\".
int32_t initializeLoader(const char *pluginDir);
// 0, or -3 when an exception escaped. Called when the main window closes.
int32_t unloadPlugins();

// Appends one line to "loaderr.log" in the current directory.
void logLoaderError(const char *text);
// Sends text and the two advice lines to the error sink and sets the message panel's text.
void reportLoaderError(const char *text);

// The paths of the plug-ins loaded now, in loading order.
std::vector<std::string> loadedPlugins();
