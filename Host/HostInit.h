#pragma once
// The host initialisation that fills the two host records before any plug-in is loaded, and the
// matching release at shutdown.

// 0 success, -2 a step failed, -3 an exception escaped. Called once, by the main window's constructor.
int kv480pcInit();
// 0, or -3 when an exception escaped. Safe to call after a failed kv480pcInit.
int hostShutdown();
