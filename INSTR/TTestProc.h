#pragma once
// One test procedure: a 41-character title, up to 96 steps and the tester port and speed word.
// 236 bytes in memory; 264 on the wire, where 28 bytes 0xFF follow the record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct TTestProc {
    static constexpr std::size_t TitleLength = 41;
    static constexpr std::size_t StepCount = 96;
    static constexpr std::size_t WireSize = 264;

    // The default form: a blank title, an empty step list, no tester port.
    TTestProc();

    void setUnused();
    bool isUnused() const;

    // The record as the analyzer sends it, cleaned like an autosequence; the filler is ignored.
    void fromRecord(std::span<const std::uint8_t, WireSize> record);
    void toRecord(std::span<std::uint8_t, WireSize> record) const;

    std::string titleText() const;
    std::span<const std::uint16_t> usedSteps() const;

    char title[42];
    std::uint16_t steps[StepCount];
    std::uint16_t portBaud;
};

static_assert(sizeof(TTestProc) == 236);
static_assert(offsetof(TTestProc, steps) == 42);
static_assert(offsetof(TTestProc, portBaud) == 234);
