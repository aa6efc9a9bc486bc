#pragma once
// An analyzer address that never answers a connect, as an unreachable analyzer looks to the PC:
// a listener whose queue of pending connections is kept full and is never accepted from, so that
// the system drops every further connection request unanswered and the caller's connect waits on,
// all on loopback.

#include <cstdint>
#include <string>
#include <vector>

namespace kvsim {

class UnansweringListener {
public:
    explicit UnansweringListener(std::string address, uint16_t port = 60601);
    ~UnansweringListener();
    UnansweringListener(const UnansweringListener &) = delete;
    UnansweringListener &operator=(const UnansweringListener &) = delete;

    // Listens and fills the queue; false (with error()) when either fails.
    bool start();

    const std::string &address() const { return address_; }
    uint16_t port() const { return port_; }
    const std::string &error() const { return error_; }

private:
    // Connects to the listener without waiting; the socket, or -1.
    int startConnect() const;
    void closeAll();

    std::string address_;
    uint16_t port_;
    std::string error_;
    int listener_ = -1;
    std::vector<int> fillers_;
};

} // namespace kvsim
