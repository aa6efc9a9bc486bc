#pragma once
// Record and file text is single-byte Windows-1252; widgets show Unicode. fromAnsi and toAnsi are the
// only crossing between the two.
//
// The case functions work byte for byte over Windows-1252 and never look at the machine's locale, so
// that sorts, comparisons and file names come out the same on every machine. A byte whose other case
// has no Windows-1252 form (0xDF, 0xB5, 0x83) stays as it is, so a text never changes its length.

#include "Platform/Export.h"

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

KV_EXPORT QString fromAnsi(std::string_view bytes);
// Characters without a Windows-1252 form become '?'.
KV_EXPORT std::string toAnsi(const QString &text);

// The text before its first 0xFF byte. A text field the analyzer never wrote is 0xFF from there on:
// nothing to show, where fromAnsi would make each byte a 'ÿ'. The record itself keeps its bytes.
KV_EXPORT std::string beforeUnwritten(std::string_view text);
// A record's fixed text field of size bytes: up to its first NUL, then up to what the analyzer never
// wrote.
KV_EXPORT std::string writtenFieldText(const char *field, std::size_t size);

KV_EXPORT std::string AnsiUpperCase(std::string_view text);
KV_EXPORT std::string AnsiLowerCase(std::string_view text);
// Case-insensitive order: <0, 0 or >0 by the upper-cased unsigned bytes; a text that is the start of
// the other comes first.
KV_EXPORT int AnsiCompareText(std::string_view a, std::string_view b);

} // namespace kv
