#pragma once
// The simulated analyzer on TCP: listens on one address and port (60601 like the analyzer) and
// serves one connection at a time on a thread of its own.

#include "tools/kv480sim/Analyzer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace kvsim {

class TcpServer {
public:
    TcpServer(Analyzer &analyzer, std::string address = "127.0.0.1", uint16_t port = 60601);
    ~TcpServer();
    TcpServer(const TcpServer &) = delete;
    TcpServer &operator=(const TcpServer &) = delete;

    // Binds and starts serving; false (with error()) when the address cannot be bound.
    bool start();
    void stop();

    const std::string &address() const { return address_; }
    uint16_t port() const { return port_; }
    const std::string &error() const { return error_; }
    // Connections accepted so far.
    int connections() const { return connections_; }

private:
    void run();

    Analyzer &analyzer_;
    std::string address_;
    uint16_t port_;
    std::string error_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace kvsim
