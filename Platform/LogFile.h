#pragma once
// The host's log files ("initerr.log", "loaderr.log"): one appended line per event, the local date and
// time formatted by "%c - ", then the text. The file is opened for each line and closed again, so a
// crash loses nothing; a line that cannot be written is dropped without a word.

#include "Platform/Export.h"

#include <string>

namespace kv {

// The local time now formatted with the C library's "%c - "; empty when the formatting yields nothing.
KV_EXPORT std::string logTimePrefix();

// Appends prefix + text + line end to fileName (a Linux or Windows-style path, relative to the current
// directory). A null text is written as an empty one. Returns 0 when the line was written and closed,
// and -1 otherwise (no time, no file, or a failed write).
KV_EXPORT int appendLogLine(const std::string &fileName, const char *text);

} // namespace kv
