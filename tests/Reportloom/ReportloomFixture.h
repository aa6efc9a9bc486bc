#pragma once
// What the Reportloom tests share: a fresh program directory (also the current directory), the host
// records a plug-in receives with a home frame and a main window to return to, the fixture records
// of tests/fixtures/Reportloom, and a simulated analyzer on loopback TCP or a pseudo-terminal.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Reportloom/TReportloomFrame.h"
#include "Plugins/Reportloom/TestRecords.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginFrameFixture.h"
#include "tests/support/SimulatedLink.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace reportloomtest {

std::string fixtureBytes(const std::string &name);
std::vector<TEST_REC> fixtureRecords(const std::string &file = "rec-3.bin");
std::vector<PR_DATA> fixtureItems();
// An identification block announcing the given counts.
KVI identificationWith(int records, int items);

using kvtest::Carrier;

// The serial port number the settings dialog names for the pseudo-terminal.
inline constexpr int SimulatorComPort = 61;

// The simulated analyzer, reachable the way the settings dialog is told.
class Simulator : public kvtest::SimulatedLink {
public:
    explicit Simulator(Carrier carrier) : SimulatedLink(SimulatorComPort, carrier) {}

    // Loads the fixture images: records, items and both instruction tables, with their counts.
    void loadFixtures(int records = 3, int items = 7);
    // The settings dialog aimed at this analyzer; cancel presses Cancel instead.
    void expectSettings(kvtest::ModalScript &dialogs, bool cancel = false) const;
};

class ReportloomTest : public kvtest::PluginFrameTest {
protected:
    std::unique_ptr<TReportloomFrame> makeFrame();
};

} // namespace reportloomtest
