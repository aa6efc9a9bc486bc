#include "Platform/Clock.h"

#include <mutex>

namespace kv {
namespace {

struct ClockState {
    std::mutex mutex;
    std::function<QDateTime()> clock;
};

ClockState &state()
{
    static ClockState s;
    return s;
}

} // namespace

QDateTime now()
{
    std::function<QDateTime()> clock;
    {
        const std::lock_guard lock(state().mutex);
        clock = state().clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    const std::lock_guard lock(state().mutex);
    state().clock = std::move(clock);
}

void resetClock()
{
    setClock({});
}

} // namespace kv
