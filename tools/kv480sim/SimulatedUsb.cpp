#include "tools/kv480sim/SimulatedUsb.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kvsim {

using Clock = std::chrono::steady_clock;

// The bytes in flight between the PC and the analyzer of one open device.
struct Pipe {
    // A pause in what goes to the PC: the bytes from `at` on (counted over the connection) show
    // pauseMs after the PC has taken the byte before them.
    struct Pause {
        uint64_t at;
        int pauseMs;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<uint8_t> toHost;
    std::deque<uint8_t> toDevice;
    std::deque<Pause> pauses;
    uint64_t queuedForHost = 0;         // bytes ever put in toHost
    uint64_t takenByHost = 0;           // bytes the PC has taken of them
    Clock::time_point lastTaken = Clock::now(); // when the PC last took bytes; at first the opening
    bool closed = false;  // the PC closed the device
    bool gone = false;    // unplugged or dropped by the analyzer

    // How many bytes the PC may take now; when none for a pause, the moment it ends in `until`.
    size_t shownToHost(Clock::time_point now, Clock::time_point &until)
    {
        until = Clock::time_point::max();
        while (!pauses.empty()) {
            const Pause &next = pauses.front();
            if (next.at > takenByHost)
                return size_t(next.at - takenByHost);
            const Clock::time_point ends = lastTaken + std::chrono::milliseconds(next.pauseMs);
            if (now < ends) {
                until = ends;
                return 0;
            }
            pauses.pop_front();
        }
        return toHost.size();
    }
};

struct SimulatedUsb::Shared {
    std::mutex mutex;
    std::vector<std::weak_ptr<Pipe>> pipes;
    int opens = 0;
    int closes = 0;
};

namespace {

size_t takeFront(std::deque<uint8_t> &queue, uint8_t *buffer, size_t n)
{
    std::copy_n(queue.begin(), n, buffer);
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(n));
    return n;
}

// What the analyzer reads of the PC's bytes.
int deviceTake(Pipe &pipe, uint8_t *buffer, size_t max, int timeoutMs)
{
    std::unique_lock lock(pipe.mutex);
    pipe.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return !pipe.toDevice.empty() || pipe.closed || pipe.gone; });
    if (pipe.gone || pipe.closed)
        return -1;
    return int(takeFront(pipe.toDevice, buffer, std::min(max, pipe.toDevice.size())));
}

// What the PC reads of the analyzer's bytes: those a pause holds back wait until it ends.
int hostTake(Pipe &pipe, uint8_t *buffer, size_t max, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        if (pipe.gone)
            return -1;
        const Clock::time_point now = Clock::now();
        Clock::time_point pauseEnds;
        const size_t shown = pipe.shownToHost(now, pauseEnds);
        if (shown > 0) {
            const size_t n = takeFront(pipe.toHost, buffer, std::min(max, shown));
            pipe.takenByHost += n;
            pipe.lastTaken = now;
            return int(n);
        }
        if (pipe.closed || now >= deadline)
            return 0;
        pipe.changed.wait_until(lock, std::min(deadline, pauseEnds));
    }
}

// The PC's bytes for the analyzer.
bool putForDevice(Pipe &pipe, const uint8_t *data, size_t length)
{
    {
        std::lock_guard lock(pipe.mutex);
        if (pipe.gone || pipe.closed)
            return false;
        pipe.toDevice.insert(pipe.toDevice.end(), data, data + length);
    }
    pipe.changed.notify_all();
    return true;
}

// The analyzer's bytes for the PC, with a pause before the one at pauseAt when pauseMs is above 0.
bool putForHost(Pipe &pipe, const uint8_t *data, size_t length, size_t pauseAt = 0, int pauseMs = 0)
{
    {
        std::lock_guard lock(pipe.mutex);
        if (pipe.gone || pipe.closed)
            return false;
        if (pauseMs > 0)
            pipe.pauses.push_back({pipe.queuedForHost + pauseAt, pauseMs});
        pipe.toHost.insert(pipe.toHost.end(), data, data + length);
        pipe.queuedForHost += length;
    }
    pipe.changed.notify_all();
    return true;
}

class DeviceSide : public Channel {
public:
    explicit DeviceSide(std::shared_ptr<Pipe> pipe) : pipe_(std::move(pipe)) {}
    int read(uint8_t *buffer, size_t max, int timeoutMs) override { return deviceTake(*pipe_, buffer, max, timeoutMs); }
    bool write(const uint8_t *data, size_t length) override { return putForHost(*pipe_, data, length); }
    // The pause is kept on the PC's side, from the moment it takes the byte before it.
    bool writeWithPause(const uint8_t *data, size_t length, size_t pauseAt, int pauseMs) override
    {
        return putForHost(*pipe_, data, length, pauseAt, pauseMs);
    }
    void drop(bool) override
    {
        {
            std::lock_guard lock(pipe_->mutex);
            pipe_->gone = true;
        }
        pipe_->changed.notify_all();
    }

private:
    std::shared_ptr<Pipe> pipe_;
};

class HostSide : public kv::ftdi::Device {
public:
    // onTheWay: bytes that show showAfterMs after the opening, before the analyzer's first.
    HostSide(Analyzer *analyzer, std::shared_ptr<SimulatedUsb::Shared> shared, const std::vector<uint8_t> &onTheWay,
             int showAfterMs)
        : pipe_(std::make_shared<Pipe>()), shared_(std::move(shared))
    {
        if (!onTheWay.empty())
            putForHost(*pipe_, onTheWay.data(), onTheWay.size(), 0, showAfterMs);
        {
            std::lock_guard lock(shared_->mutex);
            shared_->pipes.push_back(pipe_);
            ++shared_->opens;
        }
        if (analyzer)
            session_ = std::thread([analyzer, pipe = pipe_] {
                DeviceSide side(pipe);
                analyzer->serve(side);
            });
    }
    ~HostSide() override { close(); }

    int readSome(void *buffer, uint32_t length, int timeoutMs) override
    {
        return hostTake(*pipe_, static_cast<uint8_t *>(buffer), length, timeoutMs);
    }

    int write(const void *buffer, uint32_t length) override
    {
        return putForDevice(*pipe_, static_cast<const uint8_t *>(buffer), length) ? int(length) : -1;
    }

    void close() override
    {
        if (closed_)
            return;
        closed_ = true;
        {
            std::lock_guard lock(pipe_->mutex);
            pipe_->closed = true;
        }
        pipe_->changed.notify_all();
        if (session_.joinable())
            session_.join();
        std::lock_guard lock(shared_->mutex);
        ++shared_->closes;
    }

private:
    std::shared_ptr<Pipe> pipe_;
    std::shared_ptr<SimulatedUsb::Shared> shared_;
    std::thread session_;
    bool closed_ = false;
};

} // namespace

SimulatedUsb::SimulatedUsb(Analyzer &analyzer, const std::string &description) { plug(description, &analyzer); }

SimulatedUsb::~SimulatedUsb() = default;

void SimulatedUsb::plug(const std::string &description, Analyzer *analyzer, uint16_t vendorId, uint16_t productId)
{
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    kv::ftdi::DeviceEntry entry;
    entry.description = description;
    entry.serialNumber = "SIM" + std::to_string(devices_.size() + 1);
    entry.vendorId = vendorId;
    entry.productId = productId;
    devices_.push_back({entry, analyzer});
}

void SimulatedUsb::unplugAll()
{
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    for (const std::weak_ptr<Pipe> &weak : shared_->pipes)
        if (std::shared_ptr<Pipe> pipe = weak.lock()) {
            {
                std::lock_guard pipeLock(pipe->mutex);
                pipe->gone = true;
            }
            pipe->changed.notify_all();
        }
}

void SimulatedUsb::leaveOnTheWay(std::vector<uint8_t> bytes, int showAfterMs)
{
    onTheWay_ = std::move(bytes);
    onTheWayAfterMs_ = showAfterMs;
}

int SimulatedUsb::opens() const
{
    if (!shared_)
        return 0;
    std::lock_guard lock(shared_->mutex);
    return shared_->opens;
}

int SimulatedUsb::closes() const
{
    if (!shared_)
        return 0;
    std::lock_guard lock(shared_->mutex);
    return shared_->closes;
}

bool SimulatedUsb::list(std::vector<kv::ftdi::DeviceEntry> &devices)
{
    devices.clear();
    for (const Plugged &p : devices_)
        devices.push_back(p.entry);
    return true;
}

std::unique_ptr<kv::ftdi::Device> SimulatedUsb::open(uint32_t index)
{
    if (index >= devices_.size())
        return nullptr;
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    auto device = std::make_unique<HostSide>(devices_[index].analyzer, shared_, onTheWay_, onTheWayAfterMs_);
    onTheWay_.clear();
    return device;
}

} // namespace kvsim
