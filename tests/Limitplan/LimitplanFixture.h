#pragma once
// What the Limitplan tests share: a fresh program directory (also the current directory) with a
// "Data" folder, the host records a plug-in receives, a home frame and a main window to return to,
// and a simulated analyzer on loopback TCP or a pseudo-terminal that the settings dialog is aimed at.

#include "Communications/VSIcommClass.h"
#include "Components/Limitkit/LimitTable.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Limitplan/TLimitplanFrame.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginFrameFixture.h"
#include "tests/support/SimulatedLink.h"

#include <QWidget>
#include <memory>
#include <string>

namespace limitplantest {

using kvtest::Carrier;

// The serial port number the settings dialog names for the pseudo-terminal.
inline constexpr int SimulatorComPort = 78;

class Simulator : public kvtest::SimulatedLink {
public:
    explicit Simulator(Carrier carrier) : SimulatedLink(SimulatorComPort, carrier) {}

    // The settings dialog, without its warning, aimed at this analyzer and connected (or cancelled).
    void expectSettings(kvtest::ModalScript &dialogs, bool cancel = false) const;
    // Ethernet with one octet left empty, Connect, then Cancel.
    static void expectSettingsWithEmptyOctet(kvtest::ModalScript &dialogs);
};

// The 22 x 5 words of a table image, entry i (across the tables) of value(i).
template <typename F> LimitTables tablesOf(F value)
{
    LimitTables tables{};
    for (int i = 0; i < 110; ++i)
        tables[i / 22].entry[i % 22] = static_cast<std::uint16_t>(value(i));
    return tables;
}

LimitTables tablesOfBytes(const std::string &bytes);

class LimitplanTest : public kvtest::PluginFrameTest {
protected:
    std::unique_ptr<TLimitplanFrame> makeFrame();
    // The file's tables; fails the test when it is not 220 bytes.
    LimitTables fileTables() const;
    void writeTables(const LimitTables &tables) const;
    TSafetyLimitsEdit *box(TLimitplanFrame &frame, const char *name) const;
    // Shows the frame as the active window, so that focus changes reach its boxes.
    static void showActive(QWidget &frame);
};

} // namespace limitplantest
