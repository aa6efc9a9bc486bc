#pragma once
// The simulated analyzer as a USB device behind the link's FTDI entries: install it with
// kv::ftdi::setUsbBackend(), and the link finds it by its description and talks to the analyzer
// through it. Each open starts a session on a thread of its own; closing ends it.

#include "Platform/Ftd2xx.h"
#include "tools/kv480sim/Analyzer.h"

#include <memory>
#include <string>
#include <vector>

namespace kvsim {

class SimulatedUsb : public kv::ftdi::Backend {
public:
    struct Plugged {
        kv::ftdi::DeviceEntry entry;
        Analyzer *analyzer;  // null: a device that never answers (another FTDI product)
    };

    SimulatedUsb() = default;
    // One analyzer that answers to description.
    explicit SimulatedUsb(Analyzer &analyzer, const std::string &description = "Veltano Systems KV480 Vero");
    ~SimulatedUsb() override;

    void plug(const std::string &description, Analyzer *analyzer, uint16_t vendorId = 0x0403,
              uint16_t productId = 0x6001);
    // Every open device is gone from now on: reads, writes and the queue fail.
    void unplugAll();
    // Bytes still on their way to the PC when the device is next opened, as the chip's latency
    // buffer or a cable may hold the rest of a transfer the PC gave up on: they reach the PC
    // showAfterMs after that open, ahead of anything the analyzer says. For that one open only.
    void leaveOnTheWay(std::vector<uint8_t> bytes, int showAfterMs);
    // Opens and closes so far.
    int opens() const;
    int closes() const;

    bool list(std::vector<kv::ftdi::DeviceEntry> &devices) override;
    std::unique_ptr<kv::ftdi::Device> open(uint32_t index) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::vector<Plugged> devices_;
    std::vector<uint8_t> onTheWay_;
    int onTheWayAfterMs_ = 0;
};

} // namespace kvsim
