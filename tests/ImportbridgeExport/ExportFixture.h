#pragma once
// What the export tests share: a fresh program directory (also the current directory) with its
// Data folder, the host record a plug-in receives, the fixture images of
// tests/fixtures/ImportbridgeExport, and a simulated analyzer on a loopback address of its own.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Plugins/Importbridge/Export/MupRecord.h"
#include "Plugins/Importbridge/Export/TmupExport.h"
#include "tests/support/TempDirTest.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include <memory>
#include <string>
#include <vector>

namespace exporttest {

std::string fixtureBytes(const std::string &name);
std::vector<TEST_REC> fixtureRecords();
// The fixture's download as the MUP window receives it: identification "KV480-IB" with 2 records
// and 3 items, the items, the test procedures and both instruction tables.
importbridge::MupSources fixtureSources();

// The simulated analyzer on loopback TCP, serving the fixture images with the given counts.
class Simulator {
public:
    Simulator();
    ~Simulator();
    void loadFixtures(int records = 2, int items = 3);
    // The link choice aimed at this analyzer.
    importbridge::ExportLink link() const;
    std::vector<std::string> log() const { return analyzer.commandLog(); }

    kvsim::Analyzer analyzer;

private:
    std::string address_;
    std::unique_ptr<kvsim::TcpServer> tcp_;
};

class ExportTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
};

// A record with nothing in it but what a test sets; every measurement "not measured".
TEST_REC blankRecord();

} // namespace exporttest
