#include "tests/Defiraplan/DefiraFixture.h"

#include <QDir>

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
    std::string bytes;
    for (const TDefAutoSeq &r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

std::string bytesOf(const TesterRecord &record)
{
    return std::string(record.begin(), record.end());
}

std::string tableImage()
{
    std::string table(6600, '\0');
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = char(i * 13 % 251);
    return table;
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

void DefiraTest::SetUp()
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

void DefiraTest::TearDown()
{
    mainWindow.reset();
    TempDirTest::TearDown();
}

void DefiraTest::writeRecords(const std::vector<TDefAutoSeq> &records) const
{
    writeFile("Data/defira.asq", bytesOf(records));
}

std::unique_ptr<TDefiraplanFrame> DefiraTest::makeFrame()
{
    return std::make_unique<TDefiraplanFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TDefiraplanFrame> DefiraTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeFile("Data/dfx.dat", tableImage());
    return makeFrame();
}

std::string DefiraTest::recordBytes(const TTesterAutoseqFrame &frame) const
{
    std::string bytes;
    for (const TesterRecord &r : frame.records)
        bytes += bytesOf(r);
    return bytes;
}

} // namespace defiratest
