#pragma once
// The seven exports of a plug-in module whose frame is built as FrameClass(nullptr, hostInfo,
// hostPaths) and that has no configuration form. A plug-in's entry unit says, once:
//
//     KV_PLUGIN_ENTRY("Procplan", "Test Procedure\nEditor", TProcplanFrame)
//
// and those are the module's only way in: the name the host logs, the caption of its home-screen
// button and the frame the button brings to the front. A frame that cannot be built gives the host
// no frame, which it reports as a failed load.

#include "Platform/PluginExports.h"

#define KV_PLUGIN_ENTRY(moduleName, buttonCaption, FrameClass)                                              \
    namespace {                                                                                             \
    /* The host's records, handed to every frame this plug-in builds. */                                    \
    _hostInfoStruct *kvPluginHostInfo = nullptr;                                                            \
    _hostPathStruct *kvPluginHostPaths = nullptr;                                                           \
    }                                                                                                       \
    extern "C" {                                                                                            \
    const char *initialize(const char *) { return moduleName; }                                             \
    int32_t setup(_hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)                                    \
    {                                                                                                       \
        if (!hostInfo || !hostPaths)                                                                        \
            return -1;                                                                                      \
        kvPluginHostInfo = hostInfo;                                                                        \
        kvPluginHostPaths = hostPaths;                                                                      \
        return 0;                                                                                           \
    }                                                                                                       \
    int32_t pshutdown() { return 0; }                                                                       \
    Tkv480Frame *getMainForm()                                                                              \
    {                                                                                                       \
        try {                                                                                               \
            return new FrameClass(nullptr, kvPluginHostInfo, kvPluginHostPaths);                           \
        } catch (...) {                                                                                     \
            return nullptr;                                                                                 \
        }                                                                                                   \
    }                                                                                                       \
    const char *getMainButton() { return buttonCaption; }                                                   \
    Tkv480Frame *getConfigForm() { return nullptr; }                                                        \
    const char *getConfigButton() { return nullptr; }                                                      \
    }
