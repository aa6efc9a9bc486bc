#pragma once
// Record and file text is single-byte Windows-1252; widgets show Unicode. These two functions are the
// only crossing between the two.

#include <QString>
#include <string>
#include <string_view>

namespace kv {

QString fromAnsi(std::string_view bytes);
// Characters without a Windows-1252 form become '?'.
std::string toAnsi(const QString &text);

} // namespace kv
