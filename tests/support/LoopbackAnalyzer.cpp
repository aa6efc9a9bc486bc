/*
 * Runs the simulated analyzer's TCP server on a loopback address of its own, stops both on
 * destruction, and reads the analyzer's command log and memory images for the tests. Addresses
 * come from a process-wide counter mixed with the process id.
 */
#include "tests/support/LoopbackAnalyzer.h"

#include "tools/kv480sim/TcpServer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kvtest {
namespace {

std::string nextAddress()
{
    static unsigned next = 0;
    return "127.31." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(next++ % 250 + 1);
}

} // namespace

LoopbackAnalyzer::LoopbackAnalyzer(kvsim::Memory memory)
    : analyzer(memory)
{
    // Test processes whose ids agree modulo 250 count through the same addresses: one that finds
    // its address taken goes on to the next.
    constexpr int Attempts = 16;
    // Each attempt replaces server_ with one on a new address. After 16 failures the last server's
    // error is reported.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        address_ = nextAddress();
        server_ = std::make_unique<kvsim::TcpServer>(analyzer, address_, 60601);
        if (server_->start())
            return;
    }
    ADD_FAILURE() << "simulator cannot listen on " << address_ << ": " << server_->error();
}

LoopbackAnalyzer::~LoopbackAnalyzer()
{
    analyzer.stop();
    server_->stop();
}

std::vector<std::string> LoopbackAnalyzer::commandsSince(std::size_t start) const
{
    const std::vector<std::string> log = analyzer.commandLog();
    // start is clamped to the log's size, so a start past the end gives an empty list.
    return {log.begin() + std::ptrdiff_t(std::min(start, log.size())), log.end()};
}

std::map<std::string, std::vector<uint8_t>> LoopbackAnalyzer::images(const std::vector<std::string> &names) const
{
    std::map<std::string, std::vector<uint8_t>> held;
    for (const std::string &name : names)
        held[name] = analyzer.image(name);
    return held;
}

} // namespace kvtest
