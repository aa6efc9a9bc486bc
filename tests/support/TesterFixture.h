#pragma once
// What the tests of the tester plug-ins (Perfuva, Defira, Saturix) share: TesterFrameTest, the
// program directory and host records of PluginFrameTest with the tester's two files; and for the
// transfer tests TesterTransfers, the simulated analyzer on a loopback address of its own with the
// link settings aimed at it, over Ethernet or, after overPty(), over a pseudo-terminal.
//
//     class DefiraTest : public kvtest::TesterFrameTest {
//     protected:
//         DefiraTest() : TesterFrameTest(defiraInstrument()) {}
//     };
//     class TransfersTest : public DefiraTest, public kvtest::TesterTransfers {
//     protected:
//         TransfersTest() : TesterTransfers(holder) {}
//     };
//     TEST_F(TransfersTest, ...)
//     {
//         kvtest::ModalScript dialogs;
//         expectTransfer(dialogs);
//         frame->btnUpload->click();
//         EXPECT_EQ(tableImage(), text(analyzer.image("DIN")));
//     }

#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"
#include "Plugins/Perfuvaplan/TesterInstrument.h"
#include "tests/support/LoopbackAnalyzer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginFrameFixture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TfrmProgress;
class VSIcommClass;

namespace kvsim {
class PtyServer;
}

namespace kvtest {

// Bytes as a string, for comparing with files and images.
std::string text(const std::vector<std::uint8_t> &bytes);
// Records of any tester record class (its `bytes` array) back to back, as the file holds them.
template <class Record> std::string recordFileBytes(const std::vector<Record> &records)
{
    std::string bytes;
    for (const Record &r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}
// A frame's records back to back.
std::string recordBytes(const TTesterAutoseqFrame &frame);
// A table image of `size` bytes whose byte i is i * 13 % 251.
std::string countingImage(std::size_t size);

class TesterFrameTest : public PluginFrameTest {
protected:
    explicit TesterFrameTest(TesterInstrument instrument);
    ~TesterFrameTest() override;

    // The instrument's autosequence file and test table, written into the program directory.
    void writeAutoSeqFile(const std::string &bytes) const;
    void writeTableFile(const std::string &bytes) const;

    const TesterInstrument instrument;
};

class TesterTransfers {
public:
    // Takes the host's link holder into use, to see whether a transfer releases it.
    explicit TesterTransfers(VSIcommClass &holder);
    ~TesterTransfers();

    // From now on the settings choose a serial port that leads to the analyzer over a pseudo-terminal.
    void overPty();
    // The settings dialog: the analyzer's address over Ethernet (or its serial port after overPty()),
    // then Connect.
    void expectSettings(ModalScript &dialogs);
    // The settings, then (with progress) the progress dialog; during() runs at each look while it is
    // shown.
    void expectTransfer(ModalScript &dialogs, std::function<void(TfrmProgress &)> during = {}, bool progress = true);

    static constexpr int PtyComPort = 78;

    LoopbackAnalyzer simulator;
    kvsim::Analyzer &analyzer = simulator.analyzer;
    std::unique_ptr<kvsim::PtyServer> pty;
};

} // namespace kvtest
