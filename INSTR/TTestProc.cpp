/*
 * Holds one test procedure and converts it to and from its 264-byte wire record. The title is at
 * 0..41, 96 step words start at 42, and the port and baud word is at 234, followed by 0xFF to byte
 * 264. Reading cleans the title and steps with the same cleanWireTitle and cleanWireSteps that
 * autosequences use.
 */
#include "INSTR/TTestProc.h"

#include "INSTR/RecordImage.h"
#include "INSTR/StepWords.h"
#include "INSTR/Tautosequence.h"

#include <cstring>

namespace {

// "(UNUSED)" padded with blanks to 41 characters plus the NUL: 42 bytes, as the assert checks.
constexpr char UnusedTitle[] = "(UNUSED)                                 ";
static_assert(sizeof UnusedTitle == 42);

} // namespace

TTestProc::TTestProc()
{
    std::memset(title, ' ', TitleLength);
    title[TitleLength] = 0;
    clearSteps(steps);
    portBaud = 0;
}

void TTestProc::setUnused()
{
    // All 42 bytes are copied, the NUL included.
    std::memcpy(title, UnusedTitle, sizeof title);
    clearSteps(steps);
    portBaud = 0;
}

bool TTestProc::isUnused() const
{
    // All three must hold: a procedure titled "(UNUSED)" that still has steps or a port word
    // counts as used.
    return titleText() == UnusedTitle && portBaud == 0 && steps[0] == StepEnd;
}

void TTestProc::fromRecord(std::span<const std::uint8_t, WireSize> record)
{
    cleanWireTitle(title, record.data(), TitleLength);
    cleanWireSteps(steps, record.data() + 42, StepCount);
    portBaud = recordimage::readWord(record.data() + 234);
}

void TTestProc::toRecord(std::span<std::uint8_t, WireSize> record) const
{
    char *out = reinterpret_cast<char *>(record.data());
    recordimage::copyTextField(out, 42, title, TitleLength);
    for (std::size_t i = 0; i < StepCount; ++i)
        recordimage::writeWord(record.data() + 42 + 2 * i, steps[i]);
    recordimage::writeWord(record.data() + 234, portBaud);
    // Bytes 236..263 are the 28 filler bytes.
    std::memset(record.data() + 236, 0xFF, WireSize - 236);
}

std::string TTestProc::titleText() const
{
    return recordimage::fieldText(title, sizeof title);
}

std::span<const std::uint16_t> TTestProc::usedSteps() const
{
    // The :: calls the free function rather than this member.
    return ::usedSteps(steps);
}
