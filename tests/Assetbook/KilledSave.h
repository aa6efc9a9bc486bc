#pragma once
// A save stopped the way a power cut or kill -9 stops it, at a chosen point: the save runs in a
// forked child that is traced system call by system call and killed (SIGKILL) as it is about to make
// a given rename. The renames before it have landed; it and the ones after it never happen, and the
// temporary files it had written stay behind, as they would.

#include <functional>

namespace assetbooktest {

// Runs save in a child and kills it as it starts its rename number renamesLanded + 1. True when the
// child was killed there; false when it ended first (it made fewer renames) or could not be traced.
bool saveKilledAtRename(const std::function<void()> &save, int renamesLanded);

} // namespace assetbooktest
