#include "tests/support/Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kvtest {

Watchdog::Watchdog(std::string what, std::chrono::milliseconds limit)
    : what_(std::move(what))
{
    thread_ = std::thread([this, limit] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ended_.wait_for(lock, limit, [this] { return done_; }))
            return;
        std::fprintf(stderr, "\nFAILED: %s did not end within %lld ms; the test run stops here.\n", what_.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        // The blocked piece holds the thread that would report: end the process without it.
        std::_Exit(1);
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    ended_.notify_one();
    thread_.join();
}

} // namespace kvtest
