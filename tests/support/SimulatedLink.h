#pragma once
// The simulated analyzer behind the links the settings dialog offers: loopback TCP at an address of
// its own (LoopbackAnalyzer.h) and, from construction with Carrier::Pty or after overPty(), a
// pseudo-terminal that a COM port leads to. Its answers fill the settings dialog (the instrument
// link's own or a plug-in's form built on it) as a user would, then press Connect.
//
//     kvtest::SimulatedLink link(78);
//     kvtest::ModalScript dialogs;
//     dialogs.expect("TSafetycomSelectFrm", link.ethernet());
//     dialogs.expect("TSafetyfrmProgress");
//     frame->btnUpload->click();
//     EXPECT_EQ(link.analyzer.commandLog(), (std::vector<std::string>{"GKVI", "PSAF"}));

#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/ModalScript.h"

#include <memory>
#include <string>

namespace kvsim {
class PtyServer;
}

namespace kvtest {

// How the settings dialog is to reach the analyzer: Ethernet, or the serial port of a pseudo-terminal.
enum class Carrier { Tcp, Pty };

class SimulatedLink {
public:
    // comPort: the COM port number the pseudo-terminal is reached by; with Carrier::Pty it is there
    // from the start. memory: the analyzer's memory from the start (LoopbackAnalyzer.h).
    explicit SimulatedLink(int comPort, Carrier carrier = Carrier::Tcp, kvsim::Memory memory = kvsim::Memory::Blank);
    // Stops the pseudo-terminal and takes the COM port's mapping back.
    ~SimulatedLink();
    SimulatedLink(const SimulatedLink &) = delete;
    SimulatedLink &operator=(const SimulatedLink &) = delete;

    // From now on the COM port leads to the analyzer over a pseudo-terminal.
    void overPty();
    // The settings dialog's answer: Ethernet to the analyzer's address, or to the dotted address
    // given (its octets typed as they stand, empty ones too).
    ModalScript::Action ethernet(const std::string &address = {}) const;
    // The settings dialog's answer: the serial port that leads to the analyzer (after overPty()).
    ModalScript::Action serial() const;
    // The settings dialog's answer: the pseudo-terminal's serial port when there is one, else
    // Ethernet to the analyzer.
    ModalScript::Action connect() const;
    // The settings dialog's answer: Cancel.
    static ModalScript::Action cancel();

    const std::string &address() const { return simulator.address(); }

    const int comPort;
    LoopbackAnalyzer simulator;
    kvsim::Analyzer &analyzer = simulator.analyzer;
    std::unique_ptr<kvsim::PtyServer> pty;
};

} // namespace kvtest
