/*
 * Reads fixture files from the Reportloom fixture directory as raw bytes, reinterprets them as
 * arrays of TEST_REC or PR_DATA, builds a matching identification block, and loads the same bytes
 * into the simulated analyzer's images. The counts given to identificationWith and loadFixtures
 * are cast to 16 bits, so they must fit in that range.
 */
#include "tests/Reportloom/ReportloomFixture.h"

#include <QDir>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace reportloomtest {

namespace {

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string fixtureBytes(const std::string &name)
{
    // A missing file leaves the stream failed, so the result is an empty string and callers get
    // zero records rather than an error.
    std::ifstream in(kvtest::fixturePath("Reportloom/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<TEST_REC> fixtureRecords(const std::string &file)
{
    const std::string bytes = fixtureBytes(file);
    // The division truncates: trailing bytes too few for a whole record are dropped, so a file of
    // three records plus a few stray bytes still gives three.
    std::vector<TEST_REC> records(bytes.size() / sizeof(TEST_REC));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(TEST_REC));
    return records;
}

std::vector<PR_DATA> fixtureItems()
{
    const std::string bytes = fixtureBytes("pdi-7.bin");
    std::vector<PR_DATA> items(bytes.size() / sizeof(PR_DATA));
    std::memcpy(items.data(), bytes.data(), items.size() * sizeof(PR_DATA));
    return items;
}

KVI identificationWith(int records, int items)
{
    KVI kvi{};
    // The unused bytes of each array stay zero from the value-initialisation above, so the strings
    // are terminated as long as the literals fit.
    std::strcpy(kvi.analyzerId, "KV480");
    std::strcpy(kvi.serialNumber, "SN12345");
    std::strcpy(kvi.firmwareVersion, "2.10");
    kvi.recordCount = static_cast<std::uint16_t>(records);
    kvi.itemCount = static_cast<std::uint16_t>(items);
    return kvi;
}

void Simulator::loadFixtures(int records, int items)
{
    // These are the same files fixtureRecords and fixtureItems read, so a download from this
    // analyzer should reproduce those records and items.
    analyzer.setImage("REC", bytesOf(fixtureBytes("rec-3.bin")));
    analyzer.setImage("PDI", bytesOf(fixtureBytes("pdi-7.bin")));
    analyzer.setImage("UIN", bytesOf(fixtureBytes("uin.bin")));
    analyzer.setImage("PRI", bytesOf(fixtureBytes("pri.bin")));
    kvsim::Identification identification;
    identification.id = "KV480";
    identification.serial = "SN12345";
    identification.firmware = "2.10";
    identification.records = static_cast<std::uint16_t>(records);
    identification.items = static_cast<std::uint16_t>(items);
    analyzer.setIdentification(identification);
}

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    dialogs.expect("TcomSelectFrm", cancel ? SimulatedLink::cancel() : connect());
}

std::unique_ptr<TReportloomFrame> ReportloomTest::makeFrame()
{
    return std::make_unique<TReportloomFrame>(nullptr, &hostInfo, &hostPaths);
}

} // namespace reportloomtest
