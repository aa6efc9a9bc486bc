/*
 * Helpers for the link tests, built around SimulatedAnalyzer and OpenLink. SimulatedAnalyzer
 * starts one carrier's server around its analyzer and fills settings and mode so that a link can
 * reach it. OpenLink builds the module and packet layer from those settings and opens the link. An
 * OpenLink must be destroyed before the SimulatedAnalyzer it was built from, since the settings
 * are passed by pointer.
 */
#include "tests/Communications/LinkFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace linktest {

const char *carrierName(Carrier carrier)
{
    switch (carrier) {
    case Carrier::Tcp: return "Tcp";
    case Carrier::Pty: return "Pty";
    case Carrier::Usb: return "Usb";
    }
    return "?";
}

std::string uniqueLoopback()
{
    static std::mutex mutex;
    static unsigned next = 0;
    std::lock_guard lock(mutex);
    // The counter is shared by all threads of the process, and the lock keeps each number unique.
    const unsigned n = next++;
    // The process id spreads parallel test binaries over different addresses.
    const unsigned base = 100 + unsigned(::getpid()) % 150;
    return "127." + std::to_string(base) + "." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
}

void octets(const std::string &address, uint8_t out[4])
{
    unsigned a, b, c, d;
    std::sscanf(address.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    // Each part is cut to 8 bits.
    out[0] = uint8_t(a);
    out[1] = uint8_t(b);
    out[2] = uint8_t(c);
    out[3] = uint8_t(d);
}

std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    // The result is deterministic: the same size and seed always give the same bytes. Each byte is
    // bits 16 to 23 of the next generator state.
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t &b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return bytes;
}

void addTestCommands(kvsim::Analyzer &analyzer, uint32_t blocks)
{
    analyzer.addImage({"TST", blocks, 0xFF});
    analyzer.addCommand({"PTST", kvsim::Direction::Put, "TST"});
    analyzer.addCommand({"GTST", kvsim::Direction::Get, "TST"});
}

SimulatedAnalyzer::SimulatedAnalyzer(Carrier carrier) : carrier(carrier)
{
    switch (carrier) {
    case Carrier::Tcp: {
        const std::string address = uniqueLoopback();
        // Every analyzer listens on port 60601, so only its own address keeps it apart from the
        // others.
        tcp_ = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        if (!tcp_->start())
            ADD_FAILURE() << "simulator cannot listen on " << address << ": " << tcp_->error();
        // The settings start from an all-zero address, which octets then overwrites with the
        // listening address.
        const uint32_t ip[4] = {0, 0, 0, 0};
        settings = ethernetCommSettings(ip);
        octets(address, settings.ethernet.address);
        mode = TgenericCommmunicationsModule::EthernetMode;
        break;
    }
    case Carrier::Pty:
        pty_ = std::make_unique<kvsim::PtyServer>(analyzer);
        if (!pty_->start())
            ADD_FAILURE() << "simulator has no pseudo-terminal: " << pty_->error();
        settings = serialCommSettings(1);
        // The slave path is cut to fit portName and always NUL-ended.
        std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "%s", pty_->slavePath().c_str());
        mode = TgenericCommmunicationsModule::SerialMode;
        break;
    case Carrier::Usb:
        usb_ = std::make_shared<kvsim::SimulatedUsb>(analyzer);
        // setUsbBackend returns the backend it replaces, which the destructor puts back.
        previousBackend_ = kv::ftdi::setUsbBackend(usb_);
        settings = usbCommSettings();
        mode = TgenericCommmunicationsModule::UsbMode;
        break;
    }
}

SimulatedAnalyzer::~SimulatedAnalyzer()
{
    if (tcp_)
        tcp_->stop();
    if (pty_)
        pty_->stop();
    if (usb_)
        kv::ftdi::setUsbBackend(previousBackend_);
}

OpenLink::OpenLink(SimulatedAnalyzer &sim, uint32_t timeout)
{
    // The module is built first, because the layer takes a pointer to it; initialize then opens
    // the link.
    module = std::make_unique<RecordingModule>(&holder, sim.mode, timeout, 264, &sim.settings, false);
    layer = std::make_unique<TDataCommClass>(&holder, sim.mode, timeout, 264, &sim.settings, module.get(), false);
    layer->initialize();
}

OpenLink::~OpenLink()
{
    // The layer goes before the module it points to.
    layer.reset();
    module.reset();
}

} // namespace linktest
