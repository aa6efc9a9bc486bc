#include "tools/kv480sim/UnansweringListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvsim {
namespace {

// More fillers than this means the system accepts past a full queue: give up rather than loop.
constexpr int MostFillers = 16;
// A filler not connected within this time shows that the queue is full.
constexpr int FillerWaitMs = 200;

bool loopbackAddress(const std::string &text, sockaddr_in &out, uint16_t port)
{
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return ::inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1 && (ntohl(out.sin_addr.s_addr) >> 24) == 127;
}

} // namespace

UnansweringListener::UnansweringListener(std::string address, uint16_t port) : address_(std::move(address)), port_(port)
{
}

UnansweringListener::~UnansweringListener() { closeAll(); }

int UnansweringListener::startConnect() const
{
    sockaddr_in peer{};
    loopbackAddress(address_, peer, port_);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool UnansweringListener::start()
{
    sockaddr_in self{};
    // Only ever a loopback address: the fillers connect to it themselves.
    if (!loopbackAddress(address_, self, port_)) {
        error_ = "not a loopback IPv4 address: " + address_;
        return false;
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    if (listener_ < 0 || ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr *>(&self), sizeof self) != 0 || ::listen(listener_, 0) != 0) {
        error_ = std::strerror(errno);
        closeAll();
        return false;
    }
    // Connect until a connection stays unanswered: from then on the queue is full.
    for (int i = 0; i < MostFillers; ++i) {
        const int fd = startConnect();
        if (fd < 0) {
            error_ = std::strerror(errno);
            closeAll();
            return false;
        }
        fillers_.push_back(fd);
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, FillerWaitMs) == 0)
            return true;
    }
    error_ = "the listener's queue does not fill";
    closeAll();
    return false;
}

void UnansweringListener::closeAll()
{
    for (int fd : fillers_)
        ::close(fd);
    fillers_.clear();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

} // namespace kvsim
