#pragma once
// The converter window in a fresh program directory: the host records a plug-in receives (with the
// host's real backup), a home frame to return to, fixture Reroduvi32 roots searched in place of the
// machine's drives, and a simulated analyzer on loopback TCP that the settings dialog is aimed at.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"
#include "Plugins/Importbridge/TReroduviForm.h"
#include "tests/Importbridge/ImportbridgeFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/SimulatedLink.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace importbridgetest {

// The box of a window that found no Reroduvi32 installation.
inline constexpr char NotFoundText[] =
    "Could not find medTester 5000 export files.\nPlease use the Browse button to select the Reroduvi32 directory.";

// The question that starts an import run.
inline constexpr char OverwriteQuestion[] =
    "All category Z instructions, test procedure, and equipment record data\nused by KV480pc will be "
    "overwritten with imported Reroduvi32 data.\n\nPrior to importing, a backup of the current data will be "
    "made\nautomatically. Backup And Restore of the KV480pc main menu\ncan optionally be used to restore this "
    "data later, if desired.";

// An analyzer on a loopback address of its own, reached over Ethernet.
class Simulator : public kvtest::SimulatedLink {
public:
    explicit Simulator(kvsim::Memory memory) : SimulatedLink(UnusedComPort, kvtest::Carrier::Tcp, memory) {}

    // "Communication Settings" aimed at this analyzer over Ethernet, then Connect (or Cancel).
    void expectSettings(kvtest::ModalScript &dialogs, bool cancel = false) const;

private:
    // The converter reaches its analyzer over Ethernet only here; no pseudo-terminal is made.
    static constexpr int UnusedComPort = 96;
};

class ConverterTest : public ImportbridgeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame as the host makes it, with its window shown by refreshFrame().
    TReroduviForm &showWindow();
    // The fixture account under <root>/Reroduvi32/DN0000 (and more account names, empty or full).
    void installAccount(const std::string &root, const std::string &account = "DN0000") const;
    // The searched roots, below the test directory.
    void searchRoots(const std::vector<std::string> &roots) const;
    // The data an import overwrites: a 1,044-entry table with old Z entries, categories, procedures,
    // an equipment list, and the backup list the host ships.
    void installDataFiles() const;
    // What an import run starts from: the data files, the fixture account under "root", that root
    // searched.
    void installRunSources() const;
    // The import run up to its end, with the boxes and dialogs the caller scripted.
    void pressImport();

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    std::unique_ptr<QWidget> mainWindow;
    Tkv480Frame *homeFrame = nullptr; // owned by mainWindow
    std::unique_ptr<TImportbridgeFrame> frame;
    // The analyzer's memory when SetUp makes it: never written, for tests that lay their own images.
    kvsim::Memory simulatorMemory = kvsim::Memory::Blank;
    std::unique_ptr<Simulator> simulator;
};

} // namespace importbridgetest
