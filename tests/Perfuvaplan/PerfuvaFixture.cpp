/*
 * Builds Perfuva autosequence records, test table images and single tests for the tests, and
 * provides a fixture that puts them in its folder. A record is laid out as a head step, then two
 * words for each test, then the closing head. makeLoadedFrame writes the record file and the table
 * file before constructing the frame, so the frame finds both when it is built.
 */
#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include <QListWidget>

namespace perfuvatest {

TPerAutoSeq record(const std::string &title1, const std::string &title2, std::vector<int> tests, int port)
{
    TPerAutoSeq r;
    r.setTitles(title1, title2);
    // A head step at slot 0 makes the record one channel, as getChannels reads it.
    r.setStep(0, 0);
    int word = 1;
    for (const int test : tests) {
        r.setTest(word, test);
        // Each test fills two consecutive words. With tests {3}, word 0 is the head, words 1 and 2
        // hold test 3, and word 3 gets the closing head.
        word += 2;
    }
    r.setWord(word, TPerAutoSeq::ClosingHeadWord);
    r.setTesterPort(port);
    return r;
}

std::string bytesOf(const std::vector<TPerAutoSeq> &records)
{
    return kvtest::recordFileBytes(records);
}

std::string bytesOf(const TesterRecord &record)
{
    return kvtest::text(record);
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
    // The image is 120 slots of 44 bytes each, which is 5280. Slot k starts with a letter cycling
    // A to Z and then the byte k, and the rest stays 0xFF.
    std::string table(5280, '\xFF');
    for (int k = 0; k < 120; ++k) {
        table[std::size_t(k) * 44] = char('A' + k % 26);
        table[std::size_t(k) * 44 + 1] = char(k);
    }
    return table;
}

TPerInstr perfuvaTest(int type, int channels, const std::string &a, const std::string &b)
{
    TPerInstr test;
    test.setType(type);
    test.setChannels(channels);
    test.setTestTime(60);
    test.setSetText(a, b);
    if (type == TPerInstr::Occlusion)
        test.setCheckText("20.0", "psi");
    else
        test.setCheckText("9.5", "10.5");
    return test;
}

std::string perfuvaTable(const std::vector<TPerInstr> &tests)
{
    std::string table;
    for (int k = 0; k < 120; ++k) {
        std::string slot(44, '\xFF');
        slot[0] = slot[1] = 0;
        // Slots 0 to 4 are head slots, holding "HEAD k" at byte 2 followed by a zero terminator.
        if (k < 5) {
            const std::string text = "HEAD " + std::to_string(k);
            slot.replace(2, text.size(), text);
            slot[2 + text.size()] = 0;
        }
        table += slot;
    }
    for (std::size_t n = 0; n < tests.size() && n < 50; ++n)
        table.replace(220 + n * 88, 88, std::string(tests[n].bytes.begin(), tests[n].bytes.end()));
    return table;
}

std::vector<std::string> listTexts(const TTesterAutoseqFrame &frame)
{
    std::vector<std::string> texts;
    for (int i = 0; i < frame.lstAutoSeq->count(); ++i)
        texts.push_back(frame.lstAutoSeq->item(i)->text().toStdString());
    return texts;
}

PerfuvaTest::PerfuvaTest()
    : TesterFrameTest(perfuvaInstrument())
{
}

void PerfuvaTest::writeRecords(const std::vector<TPerAutoSeq> &records) const
{
    writeAutoSeqFile(bytesOf(records));
}

std::unique_ptr<TPerfuvaplanFrame> PerfuvaTest::makeFrame()
{
    return std::make_unique<TPerfuvaplanFrame>(nullptr, &hostInfo, &hostPaths);
}

std::unique_ptr<TPerfuvaplanFrame> PerfuvaTest::makeLoadedFrame()
{
    writeRecords(numberedRecords());
    writeTableFile(tableImage());
    return makeFrame();
}

} // namespace perfuvatest
