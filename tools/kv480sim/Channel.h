#pragma once
// One connection between the simulated analyzer and the PC, whatever carries it (a TCP connection,
// a pseudo-terminal, the simulated USB device).

#include <cstddef>
#include <cstdint>

namespace kvsim {

class Channel {
public:
    virtual ~Channel() = default;
    // Reads up to max bytes, waiting at most timeoutMs for the first; returns the count, 0 when
    // nothing came in time, -1 when the connection is gone.
    virtual int read(uint8_t *buffer, size_t max, int timeoutMs) = 0;
    // Writes every byte; false when the connection is gone.
    virtual bool write(const uint8_t *data, size_t length) = 0;
    // Ends the connection from the analyzer's side; abortive drops it without a goodbye where the
    // carrier knows the difference (a TCP reset).
    virtual void drop(bool abortive) = 0;
};

} // namespace kvsim
