#include "tests/Defiraplan/DefiraFixture.h"

namespace defiratest {

std::vector<TDefAutoSeq> numberedRecords()
{
    std::vector<TDefAutoSeq> records;
    for (int n = 1; n <= 24; ++n) {
        TDefAutoSeq r;
        r.setTitles("DEF " + std::to_string(n), "ROOM " + std::to_string(n));
        for (int s = 0; s < n; ++s)
            r.setStep(s, n - 1 + s);
        r.setTesterPort(n % 6 + 1);
        records.push_back(r);
    }
    return records;
}

std::string bytesOf(const std::vector<TDefAutoSeq> &records)
{
    return kvtest::recordFileBytes(records);
}

std::string bytesOf(const TesterRecord &record)
{
    return kvtest::text(record);
}

std::string tableImage()
{
    return kvtest::countingImage(6600);
}

TDefInstr testOf(char kind, const std::string &codes)
{
    TDefInstr test;
    test.bytes[0] = 'D';
    test.bytes[1] = std::uint8_t(kind);
    std::fill(test.bytes.begin() + 2, test.bytes.begin() + 43, std::uint8_t(' '));
    test.bytes[43] = 0;
    std::copy(codes.begin(), codes.end(), test.bytes.begin() + 2);
    return test;
}

DefiraTest::DefiraTest()
    : TesterFrameTest(defiraInstrument())
{
}

void DefiraTest::writeRecords(const std::vector<TDefAutoSeq> &records) const
{
    writeAutoSeqFile(bytesOf(records));
}

std::unique_ptr<TDefiraplanFrame> DefiraTest::makeFrame()
{
    return std::make_unique<TDefiraplanFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TDefiraplanFrame> DefiraTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeTableFile(tableImage());
    return makeFrame();
}

} // namespace defiratest
