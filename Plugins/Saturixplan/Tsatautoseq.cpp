#include "Plugins/Saturixplan/Tsatautoseq.h"

#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>

namespace {

constexpr std::size_t Title1Offset = 0;
constexpr std::size_t Title2Offset = 19;
constexpr std::size_t TitleField = 19;
constexpr std::size_t StepOffset = 38;
constexpr std::size_t PortOffset = 86;
constexpr std::size_t FirmwareOffset = 88;
constexpr int StepWords = 24;
constexpr std::uint16_t ReadBack = 32754;

} // namespace

Tsatautoseq::Tsatautoseq()
{
    setWord(0, ManualWord);
    setTesterPort(1);
}

Tsatautoseq::~Tsatautoseq()
{
    clear();
}

void Tsatautoseq::clear()
{
    bytes.fill(0);
}

bool Tsatautoseq::isEmpty() const
{
    return std::all_of(bytes.begin(), bytes.begin() + RecordSize, [](std::uint8_t b) { return b == 0; });
}

std::string Tsatautoseq::getTitle1() const
{
    return trimmedField(bytes.data() + Title1Offset, TitleField - 1);
}

std::string Tsatautoseq::getTitle2() const
{
    return trimmedField(bytes.data() + Title2Offset, TitleField - 1);
}

void Tsatautoseq::setTitles(const std::string &title1, const std::string &title2)
{
    setPaddedField(bytes.data() + Title1Offset, TitleField, title1);
    setPaddedField(bytes.data() + Title2Offset, TitleField, title2);
}

std::string Tsatautoseq::getListText() const
{
    const std::string first = getTitle1();
    const std::string second = getTitle2();
    return (!first.empty() && !second.empty()) ? first + " - " + second : first + second;
}

std::uint16_t Tsatautoseq::word(int index) const
{
    if (index < 0 || index >= StepWords)
        return 0;
    const std::size_t at = StepOffset + 2 * std::size_t(index);
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

void Tsatautoseq::setWord(int index, std::uint16_t value)
{
    if (index < 0 || index >= StepWords)
        return;
    const std::size_t at = StepOffset + 2 * std::size_t(index);
    bytes[at] = std::uint8_t(value & 0xFF);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

std::uint16_t Tsatautoseq::getStep(int index) const
{
    return std::uint16_t(word(index) + ReadBack);
}

void Tsatautoseq::setStep(int index, std::uint16_t value)
{
    setWord(index, std::uint16_t(value + FirstTestWord));
}

bool Tsatautoseq::isManual() const
{
    return word(0) == ManualWord;
}

std::uint16_t Tsatautoseq::portWord() const
{
    return std::uint16_t(bytes[PortOffset] | (bytes[PortOffset + 1] << 8));
}

int Tsatautoseq::getTesterPort() const
{
    const int w = portWord();
    return (w >= 17 && w <= 22) ? w - 16 : 0;
}

void Tsatautoseq::setTesterPort(int port)
{
    const std::uint16_t w = (port >= 1 && port <= 6) ? std::uint16_t(16 + port) : 17;
    bytes[PortOffset] = std::uint8_t(w & 0xFF);
    bytes[PortOffset + 1] = std::uint8_t(w >> 8);
}

std::uint32_t Tsatautoseq::firmwareIndex() const
{
    return std::uint32_t(bytes[FirmwareOffset]) | (std::uint32_t(bytes[FirmwareOffset + 1]) << 8)
           | (std::uint32_t(bytes[FirmwareOffset + 2]) << 16) | (std::uint32_t(bytes[FirmwareOffset + 3]) << 24);
}

void Tsatautoseq::setFirmwareIndex(std::uint32_t index)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[FirmwareOffset + i] = std::uint8_t(index >> (8 * i));
}
