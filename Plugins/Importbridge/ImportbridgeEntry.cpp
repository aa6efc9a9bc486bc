// The plug-in's entry: the seven functions the host looks up by name. They are the only way in;
// everything else happens in the frame that getMainForm() builds and its converter window.

#include "Platform/PluginExports.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"

namespace {

// The host's records, handed to the frame this plug-in builds.
_hostInfoStruct *hostContext = nullptr;
_hostPathStruct *hostPathRecord = nullptr;

} // namespace

extern "C" {

const char *initialize(const char *)
{
    return "Importbridge";
}

int32_t setup(_hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
{
    if (!hostInfo || !hostPaths)
        return -1;
    hostContext = hostInfo;
    hostPathRecord = hostPaths;
    return 0;
}

int32_t pshutdown()
{
    return 0;
}

Tkv480Frame *getMainForm()
{
    try {
        return new TImportbridgeFrame(nullptr, hostContext, hostPathRecord);
    } catch (...) {
        return nullptr;
    }
}

const char *getMainButton()
{
    return "Importbridge";
}

Tkv480Frame *getConfigForm()
{
    return nullptr;
}

const char *getConfigButton()
{
    return nullptr;
}

} // extern "C"
