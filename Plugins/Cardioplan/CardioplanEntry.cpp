// The plug-in's entry: the seven functions the host looks up by name. They are the only way in;
// everything else happens in the frame that getMainForm() builds.

#include "Platform/PluginEntry.h"
#include "Plugins/Cardioplan/TecgAutoFrame.h"

KV_PLUGIN_ENTRY("ECG AutoSequence Editor", "ECG AutoSeq.\nEditor", TecgAutoFrame)
