#pragma once
// The simulated analyzer behind a pseudo-terminal: the link opens the slave device as its serial
// port. The analyzer holds the slave open itself, so that the line does not hang up between two
// links.

#include "tools/kv480sim/Analyzer.h"

#include <atomic>
#include <string>
#include <thread>

namespace kvsim {

class PtyServer {
public:
    explicit PtyServer(Analyzer &analyzer);
    ~PtyServer();
    PtyServer(const PtyServer &) = delete;
    PtyServer &operator=(const PtyServer &) = delete;

    // Creates the pseudo-terminal and starts serving; false (with error()) on failure.
    bool start();
    void stop();

    // The device path to open as the serial port (/dev/pts/N).
    const std::string &slavePath() const { return slavePath_; }
    const std::string &error() const { return error_; }

private:
    void run();

    Analyzer &analyzer_;
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string error_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace kvsim
