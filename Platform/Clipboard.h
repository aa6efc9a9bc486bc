#pragma once
// The system clipboard's text, as Windows-1252 bytes like all text of the system.

#include "Platform/Export.h"

#include <string>
#include <string_view>

namespace kv {

KV_EXPORT void setClipboardText(std::string_view text);
KV_EXPORT std::string clipboardText();

} // namespace kv
