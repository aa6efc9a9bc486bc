#pragma once
// The program's version and copyright line, compiled in from the build in place of the version
// resource of the program file.

#include "Platform/Export.h"

#include <string>

namespace kv {

KV_EXPORT std::string productVersion();
KV_EXPORT std::string legalCopyright();

} // namespace kv
