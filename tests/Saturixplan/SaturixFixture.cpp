#include "tests/Saturixplan/SaturixFixture.h"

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
    return kvtest::recordFileBytes(records);
}

std::string bytesOf(const TesterRecord &record)
{
    return kvtest::text(record);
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
    return kvtest::countingImage(5280);
}

SaturixTest::SaturixTest()
    : TesterFrameTest(saturixInstrument())
{
}

void SaturixTest::writeRecords(const std::vector<Tsatautoseq> &records) const
{
    writeAutoSeqFile(bytesOf(records));
}

std::unique_ptr<TSaturixFrame> SaturixTest::makeFrame()
{
    return std::make_unique<TSaturixFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TSaturixFrame> SaturixTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeTableFile(tableImage());
    return makeFrame();
}

} // namespace saturixtest
