#include "Platform/Version.h"

namespace kv {

std::string productVersion()
{
    return KV_VERSION;
}

std::string legalCopyright()
{
    return KV_COPYRIGHT;
}

} // namespace kv
