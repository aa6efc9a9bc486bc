#pragma once
// The analyzer's bytes exactly as they come off a TCP connection, without the link in between.

#include <string>

namespace simtest {

// Connects to address:60601, sends what, and gives everything the analyzer sends until it has been
// quiet for 300 ms.
std::string rawAnswer(const std::string &address, const std::string &what);

} // namespace simtest
