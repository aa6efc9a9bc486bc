#pragma once
// What the link tests share: a link module that records its hooks, unique loopback addresses, and
// a simulated analyzer reachable over TCP, a pseudo-terminal or the simulated USB device.

#include "Communications/TDataCommClass.h"
#include "Communications/TgenericCommmunicationsModule.h"
#include "Communications/VSIcommClass.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/SimulatedUsb.h"
#include "tools/kv480sim/TcpServer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace linktest {

// The module as the transfer threads subclass it: a cancel flag and the progress values.
class RecordingModule : public TgenericCommmunicationsModule {
public:
    using TgenericCommmunicationsModule::TgenericCommmunicationsModule;
    bool isCancelled() override { return cancel; }
    void setProgress(int percent) override
    {
        progress.push_back(percent);
        if (cancelAtProgress >= 0 && progress.size() >= size_t(cancelAtProgress))
            cancel = true;
    }
    uint32_t bytesAvailable() override
    {
        ++polls;
        return TgenericCommmunicationsModule::bytesAvailable();
    }

    std::atomic<bool> cancel{false};
    // The user presses Cancel once progress holds this many values (a get's first is the command's
    // 50, then one for each packet). -1: never.
    int cancelAtProgress = -1;
    std::vector<int> progress;
    int polls = 0;  // each poll that finds too little is followed by one wait step
};

enum class Carrier { Tcp, Pty, Usb };
const char *carrierName(Carrier carrier);

// A loopback address no other test of this process has used (127.x.y.z), so that every simulated
// analyzer keeps the analyzer's port 60601.
std::string uniqueLoopback();
void octets(const std::string &address, uint8_t out[4]);

std::vector<uint8_t> pattern(size_t size, uint8_t seed);

// Gives the analyzer a test image "TST" of this many blocks, moved by "PTST" and "GTST", the way
// later commands are added to it.
void addTestCommands(kvsim::Analyzer &analyzer, uint32_t blocks);

// A started simulated analyzer and the settings that reach it.
class SimulatedAnalyzer {
public:
    explicit SimulatedAnalyzer(Carrier carrier);
    ~SimulatedAnalyzer();

    kvsim::Analyzer analyzer;
    TcommSettings settings{};
    uint8_t mode = 0;
    Carrier carrier;
    // The simulated USB bus while the carrier is USB, else null.
    kvsim::SimulatedUsb *usb() const { return usb_.get(); }

private:
    std::unique_ptr<kvsim::TcpServer> tcp_;
    std::unique_ptr<kvsim::PtyServer> pty_;
    std::shared_ptr<kvsim::SimulatedUsb> usb_;
    std::shared_ptr<kv::ftdi::Backend> previousBackend_;
};

// The link as a transfer thread builds it: holder, module and packet layer, opened.
class OpenLink {
public:
    explicit OpenLink(SimulatedAnalyzer &sim, uint32_t timeout = 2000);
    ~OpenLink();

    VSIcommClass holder;
    std::unique_ptr<RecordingModule> module;
    std::unique_ptr<TDataCommClass> layer;
};

// Milliseconds taken by a call.
template <typename F> long long millisecondsOf(F &&call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace linktest
