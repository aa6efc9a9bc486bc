#include "Host/PluginLoader.h"

int32_t initializeLoader(const char *)
{
    return 0;
}

int32_t unloadPlugins()
{
    return 0;
}
