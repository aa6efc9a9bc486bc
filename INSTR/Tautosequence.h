#pragma once
// One autosequence: two 18-character title lines, up to 24 steps and the tester port and speed
// word. 88 bytes, the same layout in memory and in the autosequence image on the wire.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class Tautosequence {
public:
    static constexpr std::size_t TitleLength = 18;
    static constexpr std::size_t StepCount = 24;
    static constexpr std::size_t RecordSize = 88;

    // The default form: blank titles, an empty step list, no tester port.
    Tautosequence();
    Tautosequence(const Tautosequence &other);
    Tautosequence &operator=(const Tautosequence &other);

    void setUnused();
    bool isUnused() const;

    // The record as the analyzer sends it, cleaned: titles blank-padded with only printable
    // characters, the step list cut after its first 0.
    void fromRecord(std::span<const std::uint8_t, RecordSize> record);
    void toRecord(std::span<std::uint8_t, RecordSize> record) const;

    std::string title1Text() const;
    std::string title2Text() const;
    // The steps before the end mark or filler.
    std::span<const std::uint16_t> usedSteps() const;

    char title1[19];
    char title2[19];
    std::uint16_t steps[StepCount];
    std::uint16_t portBaud;
};

static_assert(sizeof(Tautosequence) == Tautosequence::RecordSize);
static_assert(offsetof(Tautosequence, title2) == 19);
static_assert(offsetof(Tautosequence, steps) == 38);
static_assert(offsetof(Tautosequence, portBaud) == 86);

// Shared by the autosequence and test procedure records: a wire title of `length` positions copied up
// to its NUL, the rest blank, every character outside 32..126 a blank, the NUL at position length.
void cleanWireTitle(char *target, const std::uint8_t *source, std::size_t length);
// Wire steps copied up to and including the first 0; every word after it becomes 0xFFFF.
void cleanWireSteps(std::uint16_t *target, const std::uint8_t *source, std::size_t count);
