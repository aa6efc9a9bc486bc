/*
 * Puts the simulated analyzer behind a pseudo-terminal. start() opens the master, unlocks it,
 * opens and keeps the slave, sets the line raw at 19200 and makes the master non-blocking, then
 * starts a thread. That thread calls Analyzer::serve over a PtyChannel on the master, again and
 * again, until stop(). PtyChannel polls before reading and writing and never hangs up. stop() sets
 * the shared flag, joins the thread and only then closes both descriptors.
 */
#include "tools/kv480sim/PtyServer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kvsim {
namespace {

class PtyChannel : public Channel {
public:
    PtyChannel(int master, const std::atomic<bool> &stopping) : master_(master), stopping_(stopping) {}

    int read(uint8_t *buffer, size_t max, int timeoutMs) override
    {
        // Once stopping, -1 ends serve(), and run() then sees the flag and leaves its loop.
        if (stopping_)
            return -1;
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // A timeout and a poll error both count as nothing received.
        if (ready <= 0)
            return 0;
        const ssize_t n = ::read(master_, buffer, max);
        if (n > 0)
            return int(n);
        // No slave open at this moment: wait for the next link rather than end.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }

    bool write(const uint8_t *data, size_t length) override
    {
        size_t sent = 0;
        // The non-blocking master may take only part or none. On EAGAIN or EINTR it waits up to 50
        // ms for room and checks stopping, so a full line with no reader cannot hold stop()
        // forever.
        while (sent < length) {
            const ssize_t n = ::write(master_, data + sent, length - sent);
            if (n > 0) {
                sent += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 50);
            if (stopping_)
                return false;
        }
        return true;
    }

    // A serial line cannot be hung up from the analyzer's side; it goes silent until the line is
    // quiet again.
    void drop(bool) override {}

private:
    int master_;
    const std::atomic<bool> &stopping_;
};

} // namespace

PtyServer::PtyServer(Analyzer &analyzer) : analyzer_(analyzer) {}

PtyServer::~PtyServer() { stop(); }

bool PtyServer::start()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // On failure the descriptors already open stay in master_ and slave_; stop(), called by the
    // destructor, closes them.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    // A binary line from the start: no echo, no translation.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B19200);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyServer::stop()
{
    // The flag comes first, so a blocked read or write gives up and the thread can be joined.
    // Descriptors close only after the join, so the thread never uses a closed one.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

void PtyServer::run()
{
    PtyChannel channel(master_, stopping_);
    while (!stopping_)
        analyzer_.serve(channel);
}

} // namespace kvsim
