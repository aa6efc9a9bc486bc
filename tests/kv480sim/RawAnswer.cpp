/*
 * Opens a TCP connection to port 60601 at the address, sends the request once, and gathers what
 * comes back until the peer closes or stays silent for 300 ms. A failed connect or a short send
 * gives an empty string, and the socket is closed on every path.
 */
#include "tests/kv480sim/RawAnswer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simtest {

std::string rawAnswer(const std::string &address, const std::string &what)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(60601);
    ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    std::string received;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == 0 &&
        ::send(fd, what.data(), what.size(), 0) == ssize_t(what.size())) {
        pollfd wait{fd, POLLIN, 0};
        char buffer[4096];
        // Each poll waits up to 300 ms afresh, so the total time grows with the length of the
        // answer.
        while (::poll(&wait, 1, 300) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    return received;
}

} // namespace simtest
