// The plug-in's entry: the seven functions the host looks up by name. They are the only way in;
// everything else happens in the frame that getMainForm() builds.

#include "Platform/PluginExports.h"
#include "Plugins/Cardioplan/TecgAutoFrame.h"

namespace {

// The host's records, handed to the frame this plug-in builds.
_hostInfoStruct *hostContext = nullptr;
_hostPathStruct *hostPathRecord = nullptr;

} // namespace

extern "C" {

const char *initialize(const char *)
{
    return "ECG AutoSequence Editor";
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
        return new TecgAutoFrame(nullptr, hostContext, hostPathRecord);
    } catch (...) {
        return nullptr;
    }
}

const char *getMainButton()
{
    return "ECG AutoSeq.\nEditor";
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
