/*
 * Default-builds, copies, clears and tests autosequence records, and converts them to and from
 * their 88-byte wire record at offsets 0, 19, 38 and 86. Incoming titles and steps pass through
 * cleanWireTitle and cleanWireSteps, so stray bytes after a title's NUL or after the step end mark
 * never reach the fields.
 */
#include "INSTR/Tautosequence.h"

#include "INSTR/RecordImage.h"
#include "INSTR/StepWords.h"

#include <cstring>

namespace {

constexpr char UnusedTitle[] = "(UNUSED)          ";
static_assert(sizeof UnusedTitle == 19);

// Eighteen blanks and the closing NUL at index 18, so the field reads as an empty padded title.
void blankTitle(char (&title)[19])
{
    std::memset(title, ' ', Tautosequence::TitleLength);
    title[Tautosequence::TitleLength] = 0;
}

} // namespace

// target needs length + 1 bytes. After the first NUL every later byte is read as 0, which prints
// as a blank: source "AB\0X" with length 4 gives "AB  ".
void cleanWireTitle(char *target, const std::uint8_t *source, std::size_t length)
{
    bool ended = false;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = ended ? 0 : source[i];
        if (c == 0)
            ended = true;
        target[i] = (c < 32 || c > 126) ? ' ' : static_cast<char>(c);
    }
    target[length] = 0;
}

// The end mark itself is kept; only the words after it become StepFiller, whatever the wire held
// there.
void cleanWireSteps(std::uint16_t *target, const std::uint8_t *source, std::size_t count)
{
    bool ended = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (ended) {
            target[i] = StepFiller;
            continue;
        }
        target[i] = recordimage::readWord(source + 2 * i);
        ended = target[i] == StepEnd;
    }
}

Tautosequence::Tautosequence()
{
    blankTitle(title1);
    blankTitle(title2);
    clearSteps(steps);
    portBaud = 0;
}

// Its members start uninitialised; operator= sets every one of them, so nothing is left unset.
Tautosequence::Tautosequence(const Tautosequence &other)
{
    *this = other;
}

Tautosequence &Tautosequence::operator=(const Tautosequence &other)
{
    if (this == &other)
        return *this;
    // Gives every field a defined value before the fields are copied over.
    setUnused();
    recordimage::copyTextField(title1, sizeof title1, other.title1, sizeof title1);
    recordimage::copyTextField(title2, sizeof title2, other.title2, sizeof title2);
    std::memcpy(steps, other.steps, sizeof steps);
    portBaud = other.portBaud;
    return *this;
}

void Tautosequence::setUnused()
{
    std::memcpy(title1, UnusedTitle, sizeof title1);
    blankTitle(title2);
    clearSteps(steps);
    portBaud = 0;
}

bool Tautosequence::isUnused() const
{
    // All four must hold, so a default-constructed record (blank title1) is not unused; only
    // setUnused, or a record holding those exact values, is.
    return title1Text() == UnusedTitle && title2Text() == std::string(TitleLength, ' ')
        && portBaud == 0 && steps[0] == StepEnd;
}

void Tautosequence::fromRecord(std::span<const std::uint8_t, RecordSize> record)
{
    cleanWireTitle(title1, record.data(), TitleLength);
    // Each title takes 19 bytes on the wire, but only 18 are cleaned and position 18 is forced to
    // NUL.
    cleanWireTitle(title2, record.data() + 19, TitleLength);
    cleanWireSteps(steps, record.data() + 38, StepCount);
    portBaud = recordimage::readWord(record.data() + 86);
}

void Tautosequence::toRecord(std::span<std::uint8_t, RecordSize> record) const
{
    recordimage::copyTextField(reinterpret_cast<char *>(record.data()), 19, title1, 19);
    recordimage::copyTextField(reinterpret_cast<char *>(record.data()) + 19, 19, title2, 19);
    for (std::size_t i = 0; i < StepCount; ++i)
        recordimage::writeWord(record.data() + 38 + 2 * i, steps[i]);
    recordimage::writeWord(record.data() + 86, portBaud);
}

std::string Tautosequence::title1Text() const
{
    return recordimage::fieldText(title1, sizeof title1);
}

std::string Tautosequence::title2Text() const
{
    return recordimage::fieldText(title2, sizeof title2);
}

std::span<const std::uint16_t> Tautosequence::usedSteps() const
{
    return ::usedSteps(steps);
}
