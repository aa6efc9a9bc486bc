/*
 * Serves the simulated analyzer over TCP. start() creates, binds and listens on an IPv4 socket,
 * then runs run() on a thread. run() polls the listener every 50 ms, accepts one connection, wraps
 * it in a TcpChannel and hands it to the analyzer's serve(), accepting nothing more until that
 * returns. stopping_ is shared with each channel: stop() sets it, joins the thread and then closes
 * the listener.
 */
#include "tools/kv480sim/TcpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvsim {
namespace {

// Owns the accepted socket and closes it on destruction, unless drop() already did.
class TcpChannel : public Channel {
public:
    TcpChannel(int fd, const std::atomic<bool> &stopping) : fd_(fd), stopping_(stopping) {}
    ~TcpChannel() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int read(uint8_t *buffer, size_t max, int timeoutMs) override
    {
        if (fd_ < 0 || stopping_)
            return -1;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // A timeout or an interrupted poll reads as 0 bytes, so the caller keeps waiting; a closed
        // peer or an error gives -1.
        if (ready == 0 || (ready < 0 && errno == EINTR))
            return 0;
        const ssize_t n = ::recv(fd_, buffer, max, 0);
        return n > 0 ? int(n) : -1;
    }

    bool write(const uint8_t *data, size_t length) override
    {
        size_t sent = 0;
        while (fd_ >= 0 && sent < length) {
            // Loops because send may take part of the data; MSG_NOSIGNAL makes a closed peer an
            // error instead of SIGPIPE.
            const ssize_t n = ::send(fd_, data + sent, length - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return fd_ >= 0;
    }

    void drop(bool abortive) override
    {
        if (fd_ < 0)
            return;
        if (abortive) {
            // Linger on with 0 seconds makes the close send a reset instead of an orderly
            // shutdown.
            const linger reset{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    const std::atomic<bool> &stopping_;
};

} // namespace

TcpServer::TcpServer(Analyzer &analyzer, std::string address, uint16_t port)
    : analyzer_(analyzer), address_(std::move(address)), port_(port)
{
}

TcpServer::~TcpServer() { stop(); }

bool TcpServer::start()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(port_);
    if (::inet_pton(AF_INET, address_.c_str(), &self.sin_addr) != 1) {
        error_ = "not an IPv4 address: " + address_;
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    if (::bind(listener_, reinterpret_cast<sockaddr *>(&self), sizeof self) != 0 || ::listen(listener_, 4) != 0) {
        error_ = std::strerror(errno);
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void TcpServer::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

void TcpServer::run()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms poll bounds how long stop() waits while no connection is open.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++connections_;
        // Destroyed at the end of each pass, which closes the socket before the next accept.
        TcpChannel channel(fd, stopping_);
        analyzer_.serve(channel);
    }
}

} // namespace kvsim
