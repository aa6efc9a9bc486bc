/*
 * Keeps one autosequence as its raw 88 bytes and passes them to the autoseqlayout helpers for the
 * titles, the list text, the step words and the port word. The class itself only turns step words
 * into table slots and counts the steps.
 */
#include "Plugins/Defiraplan/TDefAutoSeq.h"

#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>

TDefAutoSeq::TDefAutoSeq()
{
    setTesterPort(3);
}

TDefAutoSeq::~TDefAutoSeq()
{
    clear();
}

void TDefAutoSeq::clear()
{
    bytes.fill(0);
}

bool TDefAutoSeq::isEmpty() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string TDefAutoSeq::getTitle1() const
{
    return autoseqlayout::title(bytes.data(), 1);
}

std::string TDefAutoSeq::getTitle2() const
{
    return autoseqlayout::title(bytes.data(), 2);
}

void TDefAutoSeq::setTitles(const std::string &title1, const std::string &title2)
{
    autoseqlayout::setTitles(bytes.data(), title1, title2);
}

std::string TDefAutoSeq::getListText() const
{
    return autoseqlayout::listText(bytes.data());
}

std::uint16_t TDefAutoSeq::word(int i) const
{
    return autoseqlayout::word(bytes.data(), i);
}

void TDefAutoSeq::setWord(int i, std::uint16_t value)
{
    autoseqlayout::setWord(bytes.data(), i, value);
}

int TDefAutoSeq::getStep(int i) const
{
    // The word less the slot base, taken modulo 16 bits.
    return std::uint16_t(word(i) - FirstSlotWord);
}

void TDefAutoSeq::setStep(int i, int slot)
{
    // Slot 3 stores 0x80F4; the cast wraps larger sums to 16 bits.
    setWord(i, std::uint16_t(slot + FirstSlotWord));
}

int TDefAutoSeq::getStepCount() const
{
    int count = 0;
    // The bound stops a list that has no 0 word after 24 steps, before the port word.
    while (count < StepWords && word(count) != 0)
        ++count;
    return count;
}

int TDefAutoSeq::getTesterPort() const
{
    return autoseqlayout::testerPort(bytes.data());
}

void TDefAutoSeq::setTesterPort(int port)
{
    autoseqlayout::setTesterPort(bytes.data(), port);
}
