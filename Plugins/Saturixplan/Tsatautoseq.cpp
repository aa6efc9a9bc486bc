#include "Plugins/Saturixplan/Tsatautoseq.h"

#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>

namespace {

constexpr std::size_t FirmwareOffset = 88;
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
    return autoseqlayout::title(bytes.data(), 1);
}

std::string Tsatautoseq::getTitle2() const
{
    return autoseqlayout::title(bytes.data(), 2);
}

void Tsatautoseq::setTitles(const std::string &title1, const std::string &title2)
{
    autoseqlayout::setTitles(bytes.data(), title1, title2);
}

std::string Tsatautoseq::getListText() const
{
    return autoseqlayout::listText(bytes.data());
}

std::uint16_t Tsatautoseq::word(int index) const
{
    return autoseqlayout::word(bytes.data(), index);
}

void Tsatautoseq::setWord(int index, std::uint16_t value)
{
    autoseqlayout::setWord(bytes.data(), index, value);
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
    return autoseqlayout::portWord(bytes.data());
}

int Tsatautoseq::getTesterPort() const
{
    return autoseqlayout::testerPort(bytes.data());
}

void Tsatautoseq::setTesterPort(int port)
{
    autoseqlayout::setTesterPort(bytes.data(), port);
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
