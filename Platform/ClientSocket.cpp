/*
 * Implements a client socket on POSIX sockets with a blocking mode, which connects inside Open,
 * and a non-blocking mode, whose connect, disconnect and error events are raised later. Later
 * means when the creating thread calls processThreadMessages, which polls every socket that thread
 * registered without waiting. TCustomWinSocket keeps received bytes in a vector with a read
 * position, and both ReceiveBuf and TWinSocketStream consume that buffer before reading the
 * descriptor. Each failure goes through raiseError, which calls OnError and then throws
 * ESocketError unless the handler has set the code to 0.
 */
#include "Platform/ClientSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

// Every live socket and the thread whose messages carry its events.
std::mutex registryMutex;
// A function-local static, so the map exists before the first constructor registers a socket;
// every access holds registryMutex.
std::map<TClientSocket *, std::thread::id> &registry()
{
    static std::map<TClientSocket *, std::thread::id> map;
    return map;
}

// Checked again just before each dispatch, since a handler run for an earlier socket may have
// destroyed this one, and the destructor unregisters it.
bool registered(TClientSocket *socket)
{
    std::lock_guard lock(registryMutex);
    return registry().count(socket) != 0;
}

// SO_ERROR holds the outcome of a finished non-blocking connect; if getsockopt itself fails, its
// own errno is the result.
int socketError(int fd)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

using Clock = std::chrono::steady_clock;

// Whole milliseconds left, rounded up so that a wait never ends before its deadline.
int remainingMs(Clock::time_point deadline)
{
    // Rounds up: 1500 µs left gives 2 ms. A passed deadline gives 0, so poll returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

// Connects the blocking socket fd, waiting at most timeoutMs (the system's own wait when 0 or
// less); gives 0 or the errno. The socket is blocking again afterwards.
int connectWithin(int fd, const sockaddr_in &peer, int timeoutMs)
{
    const auto *address = reinterpret_cast<const sockaddr *>(&peer);
    if (timeoutMs <= 0)
        return ::connect(fd, address, sizeof peer) == 0 ? 0 : errno;
    // Non-blocking only for the connect, so that poll can bound the wait; the old flags are
    // restored on every path.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int error = ::connect(fd, address, sizeof peer) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            pollfd p{fd, POLLOUT, 0};
            // The remaining time is recomputed on each pass, so an EINTR retry cannot stretch the
            // wait past the deadline.
            const int ready = ::poll(&p, 1, remainingMs(deadline));
            // Writable means the connect has finished, either way; SO_ERROR tells which.
            if (ready > 0) {
                error = socketError(fd);
                break;
            }
            if (ready == 0) {
                error = ETIMEDOUT;
                break;
            }
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    return error;
}

} // namespace

// Never blocks and may send fewer bytes than asked. A full send buffer gives -1 with no error
// raised, and MSG_NOSIGNAL turns a closed peer into EPIPE instead of a signal.
int TCustomWinSocket::SendBuf(const void *buffer, int length)
{
    if (fd_ < 0 || !connected_)
        return -1;
    const ssize_t n = ::send(fd_, buffer, size_t(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0)
        return int(n);
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        owner_.raiseError(eeSend, errno);
    return -1;
}

// Drains the descriptor into received_ until it would block, the peer closes or ReceiveCapacity is
// reached. The limit is checked before each chunk, so the buffer can pass it by less than one
// chunk. The result is 0 or the errno.
int TCustomWinSocket::takeIn()
{
    unsigned char chunk[16384];
    while (fd_ >= 0 && !peerClosed_ && buffered() < ReceiveCapacity) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            // Drops consumed bytes once the read position has passed half the vector: with 20000
            // held and 12000 read, 8000 remain at position 0. Without this, the vector would grow
            // while callers read piecemeal.
            if (readPos_ > 0 && readPos_ >= received_.size() / 2) {
                received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(readPos_));
                readPos_ = 0;
            }
            received_.insert(received_.end(), chunk, chunk + n);
            continue;
        }
        if (n == 0) {
            peerClosed_ = true;
            break;
        }
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
    }
    return 0;
}

// A negative length counts as 0. A fully consumed buffer is cleared, so the next append starts at
// the front.
int TCustomWinSocket::takeBuffered(void *buffer, int length)
{
    const std::size_t n = std::min(buffered(), std::size_t(std::max(length, 0)));
    if (n == 0)
        return 0;
    std::memcpy(buffer, received_.data() + readPos_, n);
    readPos_ += n;
    if (readPos_ == received_.size()) {
        received_.clear();
        readPos_ = 0;
    }
    return int(n);
}

// Buffered bytes are returned first even when takeIn failed, and the error is raised only once
// nothing is left. 0 means the peer closed and everything was read; -1 without an error means
// nothing has arrived yet.
int TCustomWinSocket::ReceiveBuf(void *buffer, int length)
{
    if (fd_ < 0)
        return -1;
    const int error = takeIn();
    if (buffered() > 0)
        return takeBuffered(buffer, length);
    if (error != 0) {
        owner_.raiseError(eeReceive, error);
        return -1;
    }
    return peerClosed_ ? 0 : -1;
}

// Pulls pending data in before counting; a read error is not reported here.
int TCustomWinSocket::ReceiveLength()
{
    if (fd_ < 0)
        return 0;
    takeIn();
    return int(buffered());
}

// Also clears the owner's connect state, so a later Open starts from nothing.
void TCustomWinSocket::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    connected_ = false;
    peerClosed_ = false;
    received_.clear();
    readPos_ = 0;
    owner_.connecting_ = false;
    owner_.pendingConnectError_ = 0;
}

// The socket's events are dispatched only by processThreadMessages called on this constructing
// thread.
TClientSocket::TClientSocket() : socket_(*this)
{
    std::lock_guard lock(registryMutex);
    registry()[this] = std::this_thread::get_id();
}

TClientSocket::~TClientSocket()
{
    {
        std::lock_guard lock(registryMutex);
        registry().erase(this);
    }
    socket_.Close();
}

// Does nothing while Active. In blocking mode, OnConnect has run or an eeConnect error has been
// raised before Open returns. In non-blocking mode, Open returns at once and dispatchEvents later
// reports the outcome, including an invalid address as EINVAL.
void TClientSocket::Open()
{
    if (Active())
        return;
    in_addr address{};
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        raiseError(eeConnect, errno);
        return;
    }
    socket_.fd_ = fd;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(uint16_t(Port));
    // Only numeric IPv4 text is accepted; inet_pton returns 1 just for that, and no name lookup is
    // made.
    const bool addressValid = ::inet_pton(AF_INET, Address.c_str(), &address) == 1;
    peer.sin_addr = address;

    if (ClientType == ctBlocking) {
        const int error = addressValid ? connectWithin(fd, peer, ConnectTimeout) : EINVAL;
        if (error != 0) {
            socket_.Close();
            raiseError(eeConnect, error);
            return;
        }
        socket_.connected_ = true;
        if (OnConnect)
            OnConnect(*this, socket_);
        return;
    }

    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    connecting_ = true;
    if (!addressValid)
        pendingConnectError_ = EINVAL;
    else if (::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0 && errno != EINPROGRESS)
        pendingConnectError_ = errno;
}

void TClientSocket::Close() { socket_.Close(); }

// Setting code to 0 in OnError suppresses the throw; the message still uses the original
// errorCode.
void TClientSocket::raiseError(TErrorEvent event, int errorCode)
{
    int code = errorCode;
    if (OnError)
        OnError(*this, socket_, event, code);
    if (code != 0)
        throw ESocketError("Windows socket error: " + std::string(std::strerror(errorCode)) + " (" +
                           std::to_string(errorCode) + ")");
}

// Closes first, so the socket is already inactive when OnError runs and when the exception leaves.
void TClientSocket::deliverPendingError()
{
    const int error = pendingConnectError_;
    socket_.Close();
    raiseError(eeConnect, error);
}

// Every poll here has a zero timeout, so dispatching never blocks. A connecting socket is checked
// for connect completion, a connected one for error or hangup, and any other state is ignored.
void TClientSocket::dispatchEvents()
{
    if (socket_.fd_ < 0)
        return;
    if (connecting_) {
        if (pendingConnectError_ != 0) {
            deliverPendingError();
            return;
        }
        pollfd p{socket_.fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0)
            return;
        const int error = socketError(socket_.fd_);
        if (error != 0) {
            pendingConnectError_ = error;
            deliverPendingError();
            return;
        }
        connecting_ = false;
        socket_.connected_ = true;
        if (OnConnect)
            OnConnect(*this, socket_);
        return;
    }
    if (!socket_.connected_)
        return;
    pollfd p{socket_.fd_, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0)
        return;
    // An error closes the socket and raises eeDisconnect, using ECONNRESET when SO_ERROR reports
    // nothing.
    if (p.revents & POLLERR) {
        const int error = socketError(socket_.fd_);
        socket_.Close();
        raiseError(eeDisconnect, error ? error : ECONNRESET);
        return;
    }
    // The peer has closed: reported once everything it sent before has been read.
    if ((p.revents & (POLLRDHUP | POLLHUP)) && socket_.ReceiveLength() == 0) {
        socket_.Close();
        if (OnDisconnect)
            OnDisconnect(*this, socket_);
    }
}

// Collects the calling thread's sockets under the lock and dispatches after releasing it. This
// lets handlers construct or destroy sockets, whose constructor and destructor take the same
// non-recursive mutex.
void processThreadMessages()
{
    std::vector<TClientSocket *> mine;
    {
        std::lock_guard lock(registryMutex);
        const auto self = std::this_thread::get_id();
        for (const auto &[socket, thread] : registry())
            if (thread == self)
                mine.push_back(socket);
    }
    for (TClientSocket *socket : mine)
        if (registered(socket))
            socket->dispatchEvents();
}

// Buffered bytes count as data at once. Otherwise the timeout goes straight to poll, where a
// negative value waits without limit.
bool TWinSocketStream::WaitForData(int timeoutMs)
{
    if (socket_.buffered() > 0)
        return true;
    if (socket_.handle() < 0)
        return false;
    pollfd p{socket_.handle(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// Takes buffered bytes first, then reads the descriptor until count is reached, the whole-call
// deadline passes or the peer closes. A short count is a normal result: with count 100, 40
// buffered and 60 arriving in time, it returns 100.
int TWinSocketStream::Read(void *buffer, int count)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    auto *out = static_cast<unsigned char *>(buffer);
    int got = socket_.takeBuffered(out, count);
    while (got < count) {
        if (socket_.peerClosed_ || !WaitForData(remainingMs(deadline)))
            break;
        // Reading past received_ keeps the byte order, since takeBuffered has emptied it whenever
        // got is still below count.
        const ssize_t n = ::recv(socket_.handle(), out + got, size_t(count - got), MSG_DONTWAIT);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return -1;
        }
        got += int(n);
    }
    return got;
}

// Sends until all bytes are out, waiting for writability when the buffer is full. At the deadline
// it returns the short count; a closed handle or a send error gives -1.
int TWinSocketStream::Write(const void *buffer, int count)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    const auto *in = static_cast<const unsigned char *>(buffer);
    int sent = 0;
    while (sent < count) {
        if (socket_.handle() < 0)
            return -1;
        const ssize_t n = ::send(socket_.handle(), in + sent, size_t(count - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        // A send of 0 bytes or EAGAIN falls through to the wait for writability.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return -1;
        pollfd p{socket_.handle(), POLLOUT, 0};
        if (::poll(&p, 1, remainingMs(deadline)) <= 0)
            break;
    }
    return sent;
}

} // namespace kv
