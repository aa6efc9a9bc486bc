#include "tests/support/Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kvtest {

Watchdog::Watchdog(std::string what, std::chrono::milliseconds limit, std::function<void()> release)
    : what_(std::move(what))
{
    thread_ = std::thread([this, limit, release] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ended_.wait_for(lock, limit, [this] { return done_; }))
            return;
        if (release) {
            std::fprintf(stderr, "\n%s did not end within %lld ms; letting it go.\n", what_.c_str(),
                         static_cast<long long>(limit.count()));
            // Again and again: the piece may wait on it more than once.
            const auto giveUp = std::chrono::steady_clock::now() + limit;
            while (std::chrono::steady_clock::now() < giveUp) {
                release();
                if (ended_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }))
                    return;
            }
        }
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
