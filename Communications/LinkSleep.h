#pragma once
// The fixed sleeps of the link's polling waits.

namespace kvlink {

// Sleeps ms milliseconds. The link polls with sleeps of 1 to 50 ms, so the system's default timer
// slack (a twentieth of a millisecond, and more under load) would stretch every short sleep by a
// tenth; the calling thread's slack is therefore tightened on its first sleep here.
void sleepMs(int ms);

} // namespace kvlink
