// The plug-in's entry: the seven functions the host looks up by name. They are the only way in;
// everything else happens in the frame that getMainForm() builds.

#include "Platform/PluginEntry.h"
#include "Plugins/Limitplan/TLimitplanFrame.h"

KV_PLUGIN_ENTRY("Limitplan", "Safety Limits Editor", TLimitplanFrame)
