#include "tools/kv480sim/SimulatedUsb.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kvsim {

// The bytes in flight between the PC and the analyzer of one open device.
struct Pipe {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<uint8_t> toHost;
    std::deque<uint8_t> toDevice;
    bool closed = false;  // the PC closed the device
    bool gone = false;    // unplugged or dropped by the analyzer
};

struct SimulatedUsb::Shared {
    std::mutex mutex;
    std::vector<std::weak_ptr<Pipe>> pipes;
    int opens = 0;
    int closes = 0;
};

namespace {

int take(Pipe &pipe, std::deque<uint8_t> &queue, uint8_t *buffer, size_t max, int timeoutMs, bool hostSide)
{
    std::unique_lock lock(pipe.mutex);
    pipe.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return !queue.empty() || pipe.closed || pipe.gone; });
    if (pipe.gone || (!hostSide && pipe.closed))
        return -1;
    const size_t n = std::min(max, queue.size());
    std::copy_n(queue.begin(), n, buffer);
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(n));
    return int(n);
}

bool put(Pipe &pipe, std::deque<uint8_t> &queue, const uint8_t *data, size_t length)
{
    {
        std::lock_guard lock(pipe.mutex);
        if (pipe.gone || pipe.closed)
            return false;
        queue.insert(queue.end(), data, data + length);
    }
    pipe.changed.notify_all();
    return true;
}

class DeviceSide : public Channel {
public:
    explicit DeviceSide(std::shared_ptr<Pipe> pipe) : pipe_(std::move(pipe)) {}
    int read(uint8_t *buffer, size_t max, int timeoutMs) override
    {
        return take(*pipe_, pipe_->toDevice, buffer, max, timeoutMs, false);
    }
    bool write(const uint8_t *data, size_t length) override { return put(*pipe_, pipe_->toHost, data, length); }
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
    HostSide(Analyzer *analyzer, std::shared_ptr<SimulatedUsb::Shared> shared)
        : pipe_(std::make_shared<Pipe>()), shared_(std::move(shared))
    {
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
        return take(*pipe_, pipe_->toHost, static_cast<uint8_t *>(buffer), length, timeoutMs, true);
    }

    int write(const void *buffer, uint32_t length) override
    {
        return put(*pipe_, pipe_->toDevice, static_cast<const uint8_t *>(buffer), length) ? int(length) : -1;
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
    return std::make_unique<HostSide>(devices_[index].analyzer, shared_);
}

} // namespace kvsim
