#include "Communications/StaleByteDiscard.h"

#include "Communications/LinkSleep.h"

#include <algorithm>

namespace kvlink {

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds until a moment, rounded up so that a sleep never ends before it.
int msUntil(Clock::time_point moment, Clock::time_point now)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(moment - now).count();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

} // namespace

void StaleByteDiscard::noteArrival()
{
    lastArrival_ = Clock::now();
}

StaleByteDiscard::Outcome StaleByteDiscard::discard(Line &line, uint32_t limitMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    unsigned char sink[4096];
    for (;;) {
        if (line.cancelled())
            return Outcome::Cancelled;
        const int64_t waiting = line.waiting();
        if (waiting < 0)
            return Outcome::Failed;
        if (waiting > 0) {
            if (!line.read(sink, uint32_t(std::min<int64_t>(waiting, int64_t(sizeof sink)))))
                return Outcome::Failed;
            noteArrival();
            if (lastArrival_ >= deadline)
                return Outcome::StillSending;
            continue;
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point quietFrom = lastArrival_ + std::chrono::milliseconds(quietMs);
        if (now >= quietFrom)
            return Outcome::Quiet;
        if (now >= deadline)
            return Outcome::StillSending;
        // Whatever arrives meanwhile waits in the line's buffer and is seen on waking.
        sleepMs(msUntil(std::min(quietFrom, deadline), now));
    }
}

} // namespace kvlink
