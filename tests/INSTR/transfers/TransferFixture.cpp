/*
 * Supports the transfer tests. Each simulated analyzer gets its own loopback address. The
 * Simulator starts the chosen carrier's server, or swaps in the simulated USB backend, and undoes
 * that in its destructor, so its registrations last exactly as long as the object. Sample tables
 * are filled from a seed. While a test waits, the GUI's events keep being served.
 */
#include "tests/INSTR/transfers/TransferFixture.h"

#include "Platform/SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace transfertest {

std::string uniqueLoopback()
{
    // The mutex and counter are shared by every caller in the process, so concurrent Simulators
    // still draw distinct counter values.
    static std::mutex mutex;
    static unsigned next = 0;
    std::lock_guard lock(mutex);
    const unsigned n = next++;
    return "127.6." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(n % 250 + 1);
}

Simulator::Simulator(Carrier kind) : carrier(kind)
{
    switch (carrier) {
    case Carrier::Tcp:
        address_ = uniqueLoopback();
        // A failed listen is a non-fatal gtest failure, so construction still finishes and the
        // test goes on to report its own failures.
        tcp_ = std::make_unique<kvsim::TcpServer>(analyzer, address_, 60601);
        if (!tcp_->start())
            ADD_FAILURE() << "simulator cannot listen on " << address_ << ": " << tcp_->error();
        break;
    case Carrier::Pty:
        pty_ = std::make_unique<kvsim::PtyServer>(analyzer);
        if (!pty_->start())
            ADD_FAILURE() << "simulator has no pseudo-terminal: " << pty_->error();
        // Maps SimulatorComPort to the pseudo-terminal's slave path, so a request that names port
        // 77 opens this simulator.
        kv::setComPortPath(SimulatorComPort, pty_->slavePath());
        break;
    case Carrier::Usb:
        usb = std::make_shared<kvsim::SimulatedUsb>();
        // Keeps the backend that was installed before, so the destructor can put it back.
        previousBackend_ = kv::ftdi::setUsbBackend(usb);
        break;
    }
}

Simulator::~Simulator()
{
    // The analyzer stops first, then the carrier. The pseudo-terminal's port mapping is reset to
    // an empty path.
    analyzer.stop();
    if (tcp_)
        tcp_->stop();
    if (pty_) {
        pty_->stop();
        kv::setComPortPath(SimulatorComPort, "");
    }
    if (usb)
        kv::ftdi::setUsbBackend(previousBackend_);
}

void Simulator::aim(TcommStruct &request) const
{
    switch (carrier) {
    case Carrier::Tcp: aimAtAddress(request, address_); break;
    case Carrier::Pty:
        // As set in this file, linkType 1 is the address-based link, 2 is the serial port and 0 is
        // USB.
        request.linkType = 2;
        request.comPort = SimulatorComPort;
        break;
    case Carrier::Usb: request.linkType = 0; break;
    }
}

void aimAtAddress(TcommStruct &request, const std::string &address)
{
    request.linkType = 1;
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(address.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    const unsigned octets[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        request.ipAddress[i] = octets[i];
    request.tcpPort = 60601;
}

Tables sampleTables(int seed)
{
    Tables t;
    t.instructions.resize(1044);
    for (std::size_t i = 0; i < t.instructions.size(); ++i) {
        // An entry is left default when (i + seed) is a multiple of 7. With seed 6, entry 1 is
        // skipped and entry 0 gets opcode 'G'.
        if ((i + seed) % 7 == 0)
            continue; // some empty entries
        const std::string text = "Check " + std::to_string(seed) + "-" + std::to_string(i);
        t.instructions[i].set(static_cast<char>('A' + (i + seed) % 26), "PIEKTDCRML"[(i + seed) % 10], text.c_str());
    }
    for (std::size_t i = 0; i < t.inspection.size(); ++i) {
        Tautosequence &s = t.inspection[i];
        // "%-18.18s" pads or cuts the title to exactly 18 characters, and snprintf keeps the write
        // within the field.
        std::snprintf(s.title1, sizeof s.title1, "%-18.18s", ("Insp " + std::to_string(seed * 100 + i)).c_str());
        s.steps[0] = static_cast<std::uint16_t>(1 + i + seed);
        s.steps[1] = 0;
    }
    for (std::size_t g = 0; g < t.testers.size(); ++g) {
        t.testers[g].name = "Tester " + std::to_string(seed) + "/" + std::to_string(g);
        for (std::size_t i = 0; i < t.testers[g].sequences.size(); ++i) {
            Tautosequence &s = t.testers[g].sequences[i];
            std::snprintf(s.title2, sizeof s.title2, "%-18.18s", ("User " + std::to_string(seed + g * 12 + i)).c_str());
            s.steps[0] = static_cast<std::uint16_t>(seed + 2);
            s.steps[1] = 0;
            // With g = 5 and i = 7 this gives 8*1 + 1 + 1 = 10, so values vary per tester and per
            // sequence.
            s.portBaud = static_cast<std::uint16_t>(8 * (g % 4) + 1 + (i % 6));
        }
    }
    return t;
}

Host::Host()
{
    // The host record points at this Host's own holder, so tests can check whether a transfer left
    // it in use.
    info.commHolder = &holder;
    info.defaultPort = 60601;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Already true at entry returns true at once. Otherwise the timeout is checked before each
    // round of event processing, which takes up to 10 ms and then sleeps 2 ms.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace transfertest
