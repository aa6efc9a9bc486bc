#pragma once
// Numbers as the editors and exports show them, with '.' as the decimal separator whatever the
// machine's locale.
//
// A pattern is an optional prefix, digit placeholders with at most one '.', and an optional suffix;
// prefix and suffix are copied as they stand, a minus sign goes first. Before the point, '0' is a
// digit that is always shown (counted from the first '0') and '#' one shown only when significant;
// every significant whole digit is shown however few placeholders there are. After the point the
// placeholders give the most decimals; those up to the last '0' are always shown, the '#' ones only
// when not a trailing zero. The value is taken at the 15 significant digits a double holds and
// rounded half away from zero. A value that rounds to zero has no minus sign.
//
//   "#0.0##": 1.5 -> "1.5", 0.0277 -> "0.028", 0 -> "0.0"      "##00": 5 -> "05"
//   "0.00":   2.675 -> "2.68", -1.005 -> "-1.01"                 "####": 0 -> ""
//
// Not-a-number gives "NAN", infinities "INF" and "-INF".

#include "Platform/Export.h"

#include <string>
#include <string_view>

namespace kv {

KV_EXPORT std::string formatFloat(std::string_view pattern, double value);

} // namespace kv
