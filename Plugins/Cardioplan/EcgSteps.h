#pragma once
// The editing rules of a sequence's step list. The list is the run of codes from slot 0 up to the
// first code that is not a waveform (0, 0xFFFF or a value without a name), at most 24 of them; the
// editor shows exactly these, so list item i is always slot i. Every edit keeps the record in the
// form the analyzer plays: the steps, then one 0 when there are fewer than 24, then 0 or 0xFFFF.
// Shifts end at the list's end; nothing behind it moves.

#include "Plugins/Cardioplan/EcgAutoRecord.h"

#include <cstdint>

namespace ecgsteps {

// How many steps the list holds: 0 to 24.
int count(const _ECG_AUTO &record);
// How many steps before `count` already hold the code.
int occurrences(const _ECG_AUTO &record, std::uint16_t code);
// Puts the code behind the last step and an end mark behind it when there is room; false, changing
// nothing, when the list already holds 24 steps.
bool append(_ECG_AUTO &record, std::uint16_t code);
// Takes step k out; the steps behind it move up, the list ends with 0 and, when there is room, a
// 0xFFFF behind it. False for a k outside the list.
bool remove(_ECG_AUTO &record, int k);
// Moves step `from` to position `to` of the list, the steps between shifting by one. False for a
// position outside the list.
bool move(_ECG_AUTO &record, int from, int to);

} // namespace ecgsteps
