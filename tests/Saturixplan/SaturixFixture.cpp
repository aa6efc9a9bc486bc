#include "tests/Saturixplan/SaturixFixture.h"

#include <QDir>

namespace saturixtest {

std::vector<Tsatautoseq> numberedRecords()
{
    std::vector<Tsatautoseq> records;
    for (int n = 1; n <= 12; ++n) {
        Tsatautoseq r;
        r.setTitles("SAT " + std::to_string(n), "BED " + std::to_string(n));
        r.setWord(0, std::uint16_t(0x8001 + n));
        r.setStep(1, std::uint16_t(n - 1));
        r.setTesterPort(n % 6 + 1);
        r.setFirmwareIndex(std::uint32_t(100 + n));
        records.push_back(r);
    }
    return records;
}

std::string bytesOf(const std::vector<Tsatautoseq> &records)
{
    std::string bytes;
    for (const Tsatautoseq &r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

std::string bytesOf(const TesterRecord &record)
{
    return std::string(record.begin(), record.end());
}

std::string wireBytesOf(const std::vector<Tsatautoseq> &records)
{
    std::string bytes;
    for (const Tsatautoseq &r : records)
        bytes.append(r.bytes.begin(), r.bytes.begin() + 88);
    return bytes;
}

std::string tableImage()
{
    std::string table(5280, '\0');
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = char(i * 13 % 251);
    return table;
}

void SaturixTest::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    mainWindow = std::make_unique<QWidget>();
    homeFrame = new Tkv480Frame(mainWindow.get());
    hostInfo.homeFrame = homeFrame;
    hostInfo.mainWindow = mainWindow.get();
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = 60601;
}

void SaturixTest::TearDown()
{
    mainWindow.reset();
    TempDirTest::TearDown();
}

void SaturixTest::writeRecords(const std::vector<Tsatautoseq> &records) const
{
    writeFile("Data/saturix.asq", bytesOf(records));
}

std::unique_ptr<TSaturixFrame> SaturixTest::makeFrame()
{
    return std::make_unique<TSaturixFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TSaturixFrame> SaturixTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeFile("Data/sin.dat", tableImage());
    return makeFrame();
}

std::string SaturixTest::recordBytes(const TTesterAutoseqFrame &frame) const
{
    std::string bytes;
    for (const TesterRecord &r : frame.records)
        bytes += bytesOf(r);
    return bytes;
}

} // namespace saturixtest
