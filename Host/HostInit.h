#pragma once
// The host initialisation that fills the two host records before any plug-in is loaded, and the
// matching release at shutdown.

#include <string>
#include <vector>

// 0 success, -2 a step failed, -3 an exception escaped. Called once, by the main window's constructor.
int kv480pcInit();
// 0, or -3 when an exception escaped. Safe to call after a failed kv480pcInit.
int hostShutdown();

// Makes the program's directory the current directory. kv480pc does so first at start, so that the
// relative paths it and its plug-ins use (".\\Plugins\\", "Data\\...", the ini and log files) are
// always its own, whichever directory it was started from; the backup, restore and delete commands do
// so again and leave it so.
void enterProgramDirectory();

// The directories the error log may not be saved into: the system's own locations and the program's
// directory, each with a trailing '/'.
std::vector<std::string> restrictedDirectoryNames();
