/*
 * Holds one autosequence as 88 raw bytes and maps each accessor onto the autoseqlayout functions,
 * so the byte offsets live in one place. The step accessors turn slot and test numbers into words
 * offset from FirstSlotWord and FirstTestWord, and back. A new record has word 0 naming slot 0
 * (the one-channel head), word 1 the closing head, and tester port 1.
 */
#include "Plugins/Perfuvaplan/TPerAutoSeq.h"

#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

TPerAutoSeq::TPerAutoSeq()
{
    setWord(0, FirstSlotWord);
    setWord(1, ClosingHeadWord);
    setTesterPort(1);
}

TPerAutoSeq::~TPerAutoSeq()
{
    // The bytes are zeroed when the record goes.
    clear();
}

void TPerAutoSeq::clear()
{
    bytes.fill(0);
}

bool TPerAutoSeq::isEmpty() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string TPerAutoSeq::getTitle1() const
{
    return autoseqlayout::title(bytes.data(), 1);
}

std::string TPerAutoSeq::getTitle2() const
{
    return autoseqlayout::title(bytes.data(), 2);
}

void TPerAutoSeq::setTitles(const std::string &title1, const std::string &title2)
{
    autoseqlayout::setTitles(bytes.data(), title1, title2);
}

std::string TPerAutoSeq::getListText() const
{
    return autoseqlayout::listText(bytes.data());
}

std::uint16_t TPerAutoSeq::word(int i) const
{
    return autoseqlayout::word(bytes.data(), i);
}

void TPerAutoSeq::setWord(int i, std::uint16_t value)
{
    autoseqlayout::setWord(bytes.data(), i, value);
}

std::uint16_t TPerAutoSeq::portWord() const
{
    return autoseqlayout::portWord(bytes.data());
}

int TPerAutoSeq::getStep(int i) const
{
    // The word less the slot base, taken modulo 16 bits.
    return std::uint16_t(word(i) - FirstSlotWord);
}

void TPerAutoSeq::setStep(int i, int slot)
{
    setWord(i, std::uint16_t(slot + FirstSlotWord));
}

int TPerAutoSeq::getTest(int i) const
{
    // Both words of a test give the same number: 0x8080 and 0x8081 each give (2 or 3) / 2 = 1.
    const int test = (int(word(i)) - FirstTestWord) / 2;
    return (test < 0 || test > MaxTest) ? 0 : test;
}

void TPerAutoSeq::setTest(int i, int n)
{
    // 0x807E is FirstSlotWord + 5, so test n names slots 5 + 2n and 6 + 2n.
    setWord(i, std::uint16_t(FirstTestWord + 2 * n));
    setWord(i + 1, std::uint16_t(FirstTestWord + 2 * n + 1));
}

int TPerAutoSeq::getStepCount() const
{
    int count = 0;
    // Counting stops at the first 0 word, or at 24 when no word is 0.
    while (count < StepWords && word(count) != 0)
        ++count;
    return count;
}

int TPerAutoSeq::getChannels() const
{
    // The head in word 0 names slot channels - 1, so slot 3 gives 4 channels; any count outside 1
    // to 4 reads as 1.
    const int channels = getStep(0) + 1;
    return (channels >= 1 && channels <= 4) ? channels : 1;
}

int TPerAutoSeq::getTesterPort() const
{
    return autoseqlayout::testerPort(bytes.data());
}

void TPerAutoSeq::setTesterPort(int port)
{
    autoseqlayout::setTesterPort(bytes.data(), port);
}
