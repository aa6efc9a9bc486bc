/*
 * Sleeps the given milliseconds; before its first sleep, each thread sets its own timer slack to
 * one nanosecond through prctl.
 */
#include "Communications/LinkSleep.h"

#include <chrono>
#include <sys/prctl.h>
#include <thread>

namespace kvlink {

void sleepMs(int ms)
{
    thread_local bool tightened = false;
    if (!tightened) {
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        tightened = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace kvlink
