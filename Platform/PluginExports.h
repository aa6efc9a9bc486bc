#pragma once
// The seven functions every plug-in exports, found by the host by these undecorated names.
//
// A plug-in includes this header and defines all seven in one source file. The host calls, in this
// order: initialize("kv480pc"), setup(&hostInfo, &hostPaths), getMainForm(), getMainButton(); and
// pshutdown() when it unloads the plug-in or releases one that failed to load. getConfigForm() and
// getConfigButton() return NULL and are never called.

#include "Platform/Export.h"
#include "Platform/HostRecords.h"

#include <cstdint>

class Tkv480Frame;

extern "C" {

// Returns the plug-in's display name (owned by the plug-in); NULL refuses the load.
KV_EXPORT const char *initialize(const char *hostName);
// Keeps both addresses; returns 0, or -1 when either is NULL.
KV_EXPORT int32_t setup(_hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
// Returns 0 on success; anything else is logged by the host.
KV_EXPORT int32_t pshutdown();
// A new frame without owner; the host makes the main window its parent and deletes it at unloading.
KV_EXPORT Tkv480Frame *getMainForm();
// The caption of the home-screen button (a line feed breaks it into two lines), owned by the plug-in.
KV_EXPORT const char *getMainButton();
KV_EXPORT Tkv480Frame *getConfigForm();
KV_EXPORT const char *getConfigButton();

typedef const char *(*kvInitializeFunc)(const char *hostName);
typedef int32_t (*kvSetupFunc)(_hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
typedef int32_t (*kvShutdownFunc)();
typedef Tkv480Frame *(*kvMainFormFunc)();
typedef const char *(*kvMainButtonFunc)();

} // extern "C"
