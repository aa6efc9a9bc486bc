#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include <QDir>
#include <QListWidget>

namespace perfuvatest {

TPerAutoSeq record(const std::string &title1, const std::string &title2, std::vector<int> tests, int port)
{
    TPerAutoSeq r;
    r.setTitles(title1, title2);
    r.setStep(0, 0);
    int word = 1;
    for (const int test : tests) {
        r.setTest(word, test);
        word += 2;
    }
    r.setWord(word, TPerAutoSeq::ClosingHeadWord);
    r.setTesterPort(port);
    return r;
}

std::string bytesOf(const std::vector<TPerAutoSeq> &records)
{
    std::string bytes;
    for (const TPerAutoSeq &r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

std::string bytesOf(const TesterRecord &record)
{
    return std::string(record.begin(), record.end());
}

std::vector<TPerAutoSeq> numberedRecords()
{
    std::vector<TPerAutoSeq> records;
    for (int i = 1; i <= 12; ++i)
        records.push_back(record("SEQ " + std::to_string(i), "PART " + std::to_string(i), {i % 50}, i % 6 + 1));
    return records;
}

std::string tableImage()
{
    std::string table(5280, '\xFF');
    for (int k = 0; k < 120; ++k) {
        table[std::size_t(k) * 44] = char('A' + k % 26);
        table[std::size_t(k) * 44 + 1] = char(k);
    }
    return table;
}

void PerfuvaTest::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    mainWindow = std::make_unique<QWidget>();
    mainWindow->resize(792, 570);
    homeFrame = new Tkv480Frame(mainWindow.get());
    homeFrame->setObjectName("frmHome");
    hostInfo.homeFrame = homeFrame;
    hostInfo.mainWindow = mainWindow.get();
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = 60601;
}

void PerfuvaTest::TearDown()
{
    mainWindow.reset();
    TempDirTest::TearDown();
}

void PerfuvaTest::writeRecords(const std::vector<TPerAutoSeq> &records) const
{
    writeFile("Data/perfuva.asq", bytesOf(records));
}

std::unique_ptr<TPerfuvaplanFrame> PerfuvaTest::makeFrame()
{
    return std::make_unique<TPerfuvaplanFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TPerfuvaplanFrame> PerfuvaTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeFile("Data/pfv.dat", tableImage());
    return makeFrame();
}

std::vector<std::string> PerfuvaTest::listTexts(const TTesterAutoseqFrame &frame) const
{
    std::vector<std::string> texts;
    for (int i = 0; i < frame.lstAutoSeq->count(); ++i)
        texts.push_back(frame.lstAutoSeq->item(i)->text().toStdString());
    return texts;
}

} // namespace perfuvatest
