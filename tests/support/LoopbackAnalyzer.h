#pragma once
// The simulated analyzer on loopback TCP at an address of its own (127.31.x.y, port 60601 like the
// analyzer), listening from construction to destruction, so that the tests of one process never
// share a port.

#include "tools/kv480sim/Analyzer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvsim {
class TcpServer;
}

namespace kvtest {

class LoopbackAnalyzer {
public:
    // Fails the test when the address cannot be bound. Blank: memory never written, for tests that
    // lay their own images over it; Fresh: what an analyzer holds after a reset.
    explicit LoopbackAnalyzer(kvsim::Memory memory = kvsim::Memory::Blank);
    ~LoopbackAnalyzer();
    LoopbackAnalyzer(const LoopbackAnalyzer &) = delete;
    LoopbackAnalyzer &operator=(const LoopbackAnalyzer &) = delete;

    const std::string &address() const { return address_; }
    // The commands the analyzer has taken since its log held start of them.
    std::vector<std::string> commandsSince(std::size_t start) const;
    // The named images as the analyzer holds them now.
    std::map<std::string, std::vector<uint8_t>> images(const std::vector<std::string> &names) const;

    kvsim::Analyzer analyzer;

private:
    std::string address_;
    std::unique_ptr<kvsim::TcpServer> server_;
};

} // namespace kvtest
