#include "Plugins/Perfuvaplan/TPerAutoSeq.h"

#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t Title1Offset = 0;
constexpr std::size_t Title2Offset = 19;
constexpr std::size_t TitleField = 19;
constexpr std::size_t StepOffset = 38;
constexpr std::size_t PortOffset = 86;

} // namespace

TPerAutoSeq::TPerAutoSeq()
{
    setWord(0, FirstSlotWord);
    setWord(1, ClosingHeadWord);
    setTesterPort(1);
}

TPerAutoSeq::~TPerAutoSeq()
{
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
    return trimmedField(bytes.data() + Title1Offset, TitleField - 1);
}

std::string TPerAutoSeq::getTitle2() const
{
    return trimmedField(bytes.data() + Title2Offset, TitleField - 1);
}

void TPerAutoSeq::setTitles(const std::string &title1, const std::string &title2)
{
    setPaddedField(bytes.data() + Title1Offset, TitleField, title1);
    setPaddedField(bytes.data() + Title2Offset, TitleField, title2);
}

std::string TPerAutoSeq::getListText() const
{
    const std::string first = getTitle1();
    const std::string second = getTitle2();
    if (!first.empty() && !second.empty())
        return first + " - " + second;
    return first + second;
}

std::uint16_t TPerAutoSeq::word(int i) const
{
    if (i < 0 || i >= StepWords)
        return 0;
    const std::size_t at = StepOffset + 2 * std::size_t(i);
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

void TPerAutoSeq::setWord(int i, std::uint16_t value)
{
    if (i < 0 || i >= StepWords)
        return;
    const std::size_t at = StepOffset + 2 * std::size_t(i);
    bytes[at] = std::uint8_t(value & 0xFF);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

std::uint16_t TPerAutoSeq::portWord() const
{
    return std::uint16_t(bytes[PortOffset] | (bytes[PortOffset + 1] << 8));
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
    const int test = (int(word(i)) - FirstTestWord) / 2;
    return (test < 0 || test > MaxTest) ? 0 : test;
}

void TPerAutoSeq::setTest(int i, int n)
{
    setWord(i, std::uint16_t(FirstTestWord + 2 * n));
    setWord(i + 1, std::uint16_t(FirstTestWord + 2 * n + 1));
}

int TPerAutoSeq::getStepCount() const
{
    int count = 0;
    while (count < StepWords && word(count) != 0)
        ++count;
    return count;
}

int TPerAutoSeq::getChannels() const
{
    const int channels = getStep(0) + 1;
    return (channels >= 1 && channels <= 4) ? channels : 1;
}

int TPerAutoSeq::getTesterPort() const
{
    const int w = portWord();
    return (w >= 17 && w <= 22) ? w - 16 : 0;
}

void TPerAutoSeq::setTesterPort(int port)
{
    const std::uint16_t w = (port >= 1 && port <= 6) ? std::uint16_t(16 + port) : 17;
    bytes[PortOffset] = std::uint8_t(w & 0xFF);
    bytes[PortOffset + 1] = std::uint8_t(w >> 8);
}
