#pragma once
// The plug-in loader: loads every plug-in of the plug-in directory at start-up, binds its exports,
// gives it the host records and a home-screen button, and unloads them all in reverse order at close.

#include <cstdint>

// 0 success, -1 refused or failed, -2 copy failure, -3 exception. Called once, by the main window.
int32_t initializeLoader(const char *pluginDir);
// 0, or -3 when an exception escaped. Called when the main window closes.
int32_t unloadPlugins();
