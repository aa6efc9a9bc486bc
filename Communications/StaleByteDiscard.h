#pragma once
// Dropping what the analyzer sent that nobody asked for.
//
// Every reply is read by its length, so whatever the analyzer sends beyond it (an answer longer
// than was asked for, the rest of a get that was cancelled or timed out, noise on the line) stays
// waiting and would be read as the start of the next reply, shifting every later transfer on the
// link. The link therefore drops whatever is waiting before each command (what came since the link
// opened included), until the line has been quiet for quietMs. The open counts as an arrival: bytes
// still on their way from before it (the rest of a transfer given up on, a USB chip's latency
// buffer) may show a few milliseconds later, and the first command waits for them as for any.
//
// Quiet means nothing waiting now and nothing received for quietMs. That is longer than the gaps
// inside one answer: the USB chip's 16 ms latency timer, the serial port's 15 ms interval time-out.
// A byte received last counts from the moment it was read, so a command that follows a reply at
// once waits the quiet time (bytes the analyzer sends a moment after its answer are still dropped),
// and one that follows a discard or a pause does not wait again.
//
// A line that is still sending when the limit has passed is left as it is and reported, so that an
// analyzer that never stops cannot hold the link.

#include <chrono>
#include <cstdint>

namespace kvlink {

class StaleByteDiscard {
public:
    // The line as the discard reaches it.
    class Line {
    public:
        virtual ~Line() = default;
        // Received bytes waiting now; negative when the line has failed.
        virtual int64_t waiting() = 0;
        // Reads length bytes of those waiting; false when the read failed.
        virtual bool read(void *buffer, uint32_t length) = 0;
        // Asked at every step; true ends the discard at once.
        virtual bool cancelled() { return false; }
    };

    enum class Outcome {
        Quiet,        // nothing waits and nothing came for quietMs
        StillSending, // bytes kept coming until the limit
        Failed,       // the line failed while it was asked or read
        Cancelled,
    };

    static constexpr int quietMs = 20;

    // Bytes were just received, or the link has just opened: more may be on their way.
    void noteArrival();
    // Reads and drops what waits until the line has been quiet for quietMs, for at most limitMs.
    Outcome discard(Line &line, uint32_t limitMs);

private:
    std::chrono::steady_clock::time_point lastArrival_{};
};

} // namespace kvlink
