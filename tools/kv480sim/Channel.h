#pragma once
// One connection between the simulated analyzer and the PC, whatever carries it (a TCP connection,
// a pseudo-terminal, the simulated USB device).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace kvsim {

class Channel {
public:
    virtual ~Channel() = default;
    // Reads up to max bytes, waiting at most timeoutMs for the first; returns the count, 0 when
    // nothing came in time, -1 when the connection is gone.
    virtual int read(uint8_t *buffer, size_t max, int timeoutMs) = 0;
    // Writes every byte; false when the connection is gone.
    virtual bool write(const uint8_t *data, size_t length) = 0;
    // Writes every byte with a pause of pauseMs before the one at pauseAt; false when the connection
    // is gone. Here the writing thread sleeps between the two parts, so a busy machine may stretch
    // the pause or close it up before the PC has taken the first part. A carrier that hands the
    // bytes over itself (the simulated USB device) keeps the pause exact instead: the second part
    // shows pauseMs after the PC has taken the last byte of the first.
    virtual bool writeWithPause(const uint8_t *data, size_t length, size_t pauseAt, int pauseMs)
    {
        if (!write(data, pauseAt))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        return write(data + pauseAt, length - pauseAt);
    }
    // Ends the connection from the analyzer's side; abortive drops it without a goodbye where the
    // carrier knows the difference (a TCP reset).
    virtual void drop(bool abortive) = 0;
};

} // namespace kvsim
