#include "tests/ImportbridgeExport/ExportFixture.h"

#include <QDir>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace exporttest {

namespace {

std::string uniqueLoopback()
{
    static std::mutex mutex;
    static unsigned next = 0;
    std::lock_guard lock(mutex);
    const unsigned n = next++;
    return "127.30." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(n % 250 + 1);
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string fixtureBytes(const std::string &name)
{
    std::ifstream in(kvtest::fixturePath("ImportbridgeExport/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<TEST_REC> fixtureRecords()
{
    const std::string bytes = fixtureBytes("rec-2.bin");
    std::vector<TEST_REC> records(bytes.size() / sizeof(TEST_REC));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(TEST_REC));
    return records;
}

importbridge::MupSources fixtureSources()
{
    importbridge::MupSources sources;
    std::strcpy(sources.kvi.analyzerId, "KV480-IB");
    sources.kvi.recordCount = 2;
    sources.kvi.itemCount = 3;
    const std::string items = fixtureBytes("pdi-3.bin");
    sources.items.resize(items.size() / sizeof(PR_DATA));
    std::memcpy(sources.items.data(), items.data(), items.size());
    sources.testProcedures = bytesOf(fixtureBytes("tsp.bin"));
    const auto table = [](const std::string &bytes) {
        std::vector<InstructionRecord> records(bytes.size() / INSTRUCTION_RECORD_SIZE);
        std::memcpy(records.data(), bytes.data(), records.size() * INSTRUCTION_RECORD_SIZE);
        return records;
    };
    sources.instructions.masterPresent = true;
    sources.instructions.master = table(fixtureBytes("uin.bin"));
    sources.instructions.proprietary = table(fixtureBytes("pri.bin"));
    return sources;
}

Simulator::Simulator() : address_(uniqueLoopback())
{
    tcp_ = std::make_unique<kvsim::TcpServer>(analyzer, address_, 60601);
    if (!tcp_->start())
        ADD_FAILURE() << "simulator cannot listen on " << address_ << ": " << tcp_->error();
}

Simulator::~Simulator()
{
    analyzer.stop();
    tcp_->stop();
}

void Simulator::loadFixtures(int records, int items)
{
    analyzer.setImage("REC", bytesOf(fixtureBytes("rec-2.bin")));
    analyzer.setImage("PDI", bytesOf(fixtureBytes("pdi-3.bin")));
    analyzer.setImage("TSP", bytesOf(fixtureBytes("tsp.bin")));
    analyzer.setImage("UIN", bytesOf(fixtureBytes("uin.bin")));
    analyzer.setImage("PRI", bytesOf(fixtureBytes("pri.bin")));
    kvsim::Identification identification;
    identification.id = "KV480-IB";
    identification.serial = "SN2001";
    identification.firmware = "3.01";
    identification.records = static_cast<std::uint16_t>(records);
    identification.items = static_cast<std::uint16_t>(items);
    analyzer.setIdentification(identification);
}

importbridge::ExportLink Simulator::link() const
{
    importbridge::ExportLink link;
    link.linkType = 1;
    const QStringList octets = QString::fromStdString(address_).split('.');
    for (int i = 0; i < 4; ++i)
        link.ipAddress[i] = octets[i].toUInt();
    return link;
}

void ExportTest::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = kvDefaultPort;
}

TEST_REC blankRecord()
{
    TEST_REC record{};
    for (std::uint16_t *word : {&record.voltL1L2, &record.loadCurrent, &record.insulationMains, &record.insulationAp})
        *word = NOT_MEASURED;
    for (std::uint16_t &value : record.pe)
        value = NOT_MEASURED;
    // Every leakage entry of every layout starts with its value word; all of them "not measured".
    std::memset(&record.leakage, 0xFF, sizeof record.leakage);
    return record;
}

} // namespace exporttest
