#pragma once
// A TCP client socket with the shape of the class library's TClientSocket, over POSIX sockets.
//
// Non-blocking sockets report their events (connected, an error, the peer gone) as messages of the
// thread that created the socket, delivered to OnConnect, OnError and OnDisconnect only when that
// thread dispatches its messages with processThreadMessages(), so that a handler always runs on the
// thread that owns the socket.
// Blocking sockets connect inside Open() and are read and written through TWinSocketStream.
//
// An OnError handler that leaves its error code non-zero makes the socket raise ESocketError;
// handlers that set it to 0 keep the socket quiet.
//
// Received bytes are taken off the system's socket as soon as anyone asks what has arrived, and
// kept here until read. A reader that waits for a whole block before it reads would otherwise
// deadlock the link: the kernel counts a partly read segment at its full size against the receive
// buffer, so a partial block left in the queue can keep the receive window shut while the reader
// waits for the rest of that very block.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

enum TErrorEvent { eeGeneral = 0, eeSend = 1, eeReceive = 2, eeConnect = 3, eeDisconnect = 4, eeAccept = 5 };
enum TClientType { ctNonBlocking, ctBlocking };

class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TClientSocket;

// One connection: the object OnConnect hands over and that reads and writes.
class TCustomWinSocket {
public:
    TCustomWinSocket(const TCustomWinSocket &) = delete;
    TCustomWinSocket &operator=(const TCustomWinSocket &) = delete;

    // Sends what the system takes at once; returns the count, or -1 when nothing could be sent.
    int SendBuf(const void *buffer, int length);
    // Receives what has arrived, up to length bytes, without waiting; returns the count, 0 when
    // the connection is closed, or -1 when nothing is waiting.
    int ReceiveBuf(void *buffer, int length);
    // Bytes that can be received now without waiting.
    int ReceiveLength();
    // Drops the connection and whatever it had received; the socket can be opened again.
    void Close();
    bool Connected() const { return connected_; }
    int handle() const { return fd_; }

    // The most bytes kept here before the system's queue, and with it the peer, is held back.
    static constexpr std::size_t ReceiveCapacity = 1 << 20;

private:
    friend class TClientSocket;
    friend class TWinSocketStream;
    explicit TCustomWinSocket(TClientSocket &owner) : owner_(owner) {}

    // Moves what the system holds for this socket into received_; gives the errno of a failed
    // receive, else 0. The end of the peer's data is remembered in peerClosed_.
    int takeIn();
    std::size_t buffered() const { return received_.size() - readPos_; }
    // Moves up to length buffered bytes out; gives the count.
    int takeBuffered(void *buffer, int length);

    TClientSocket &owner_;
    int fd_ = -1;
    bool connected_ = false;
    bool peerClosed_ = false;
    std::vector<unsigned char> received_;
    std::size_t readPos_ = 0;
};

class TClientSocket {
public:
    using ConnectHandler = std::function<void(TClientSocket &sender, TCustomWinSocket &socket)>;
    using ErrorHandler =
        std::function<void(TClientSocket &sender, TCustomWinSocket &socket, TErrorEvent event, int &errorCode)>;

    // The socket belongs to the calling thread: its events are delivered there.
    TClientSocket();
    ~TClientSocket();
    TClientSocket(const TClientSocket &) = delete;
    TClientSocket &operator=(const TClientSocket &) = delete;

    TClientType ClientType = ctNonBlocking;
    int Port = 0;
    std::string Address;  // dotted IPv4 text
    ConnectHandler OnConnect;
    ConnectHandler OnDisconnect;
    ErrorHandler OnError;

    // Blocking sockets: the longest Open() waits for the peer to accept, in ms. The system's own
    // wait (minutes, for an address where nothing answers) would hold the caller's thread, and
    // with it anyone who waits for that thread to end. 0 or less leaves the wait to the system.
    int ConnectTimeout = 2000;

    // Starts connecting to Address:Port. Non-blocking: returns at once and the outcome arrives as
    // an event. Blocking: returns connected, or after OnError(eeConnect), also when the peer has
    // not accepted within ConnectTimeout (error ETIMEDOUT).
    void Open();
    // Closes the connection; events not yet delivered are dropped.
    void Close();
    bool Active() const { return socket_.fd_ >= 0; }
    TCustomWinSocket *Socket() { return &socket_; }

private:
    friend class TCustomWinSocket;
    friend void processThreadMessages();

    // Delivers what happened since the last look; called by processThreadMessages().
    void dispatchEvents();
    void raiseError(TErrorEvent event, int errorCode);
    void deliverPendingError();

    TCustomWinSocket socket_;
    bool connecting_ = false;
    int pendingConnectError_ = 0;
};

// Delivers the pending socket events of every socket the calling thread created: the calling
// thread's "dispatch the pending messages".
void processThreadMessages();

// A blocking read and write stream on a connected socket, with a time-out.
class TWinSocketStream {
public:
    TWinSocketStream(TCustomWinSocket &socket, int timeoutMs) : socket_(socket), timeoutMs_(timeoutMs) {}

    // True when data arrive within timeoutMs.
    bool WaitForData(int timeoutMs);
    // Reads count bytes, waiting up to the stream's time-out for all of them, so that a block the
    // network splits is still read whole; returns the count read (fewer when the time ran out or
    // the peer closed), or -1 on a socket error. Bytes the socket already holds come first.
    int Read(void *buffer, int count);
    // Writes all bytes, waiting up to the time-out for room; returns the count written or -1.
    int Write(const void *buffer, int count);

private:
    TCustomWinSocket &socket_;
    int timeoutMs_;
};

} // namespace kv
