#pragma once
// A time limit on a piece of a test that could block for good (an open that waits for a pipe's
// writer, a read that never ends): when the piece has not ended in time, the test binary stops at
// once with a line naming it, so that such a regression fails the run instead of holding it.
//
//     {
//         kvtest::Watchdog watchdog("loading a pipe as mit.dat", std::chrono::seconds(10));
//         ... // the piece; leaving the scope in time disarms the watchdog
//     }

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kvtest {

class Watchdog {
public:
    Watchdog(std::string what, std::chrono::milliseconds limit);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace kvtest
