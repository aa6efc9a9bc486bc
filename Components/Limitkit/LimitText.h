#pragma once
// The text of a limit as its box shows it, and the number its table stores.
//
// Megohm limits are stored in tenths and shown with one decimal ("2.0" for 20, ".5" for 5);
// milliohm and microampere limits are shown as they are stored. A text is checked before the box
// that holds it may be left; a text that passed converts back to the value it shows.

#include "Components/Limitkit/LimitTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace limitkit {

// Boxes are checked against 0 and these upper bounds: 999.9 Megohm, 3000 milliohm, 20000 uA (any
// unit type but the first two counts as microamperes here).
int upperBound(TUnitType unit);

// The decimal digits of value; for Megohm a point is put before the last digit.
std::string toStr(unsigned value, TUnitType unit);

// The stored number of a text; blanks around it are ignored and parts that are not numbers count
// as 0. A Megohm text without a point reads as whole megohms ("12" is 120); after the point only
// one digit is read.
int toInt(std::string_view text, TUnitType unit);

// Empty when the text is a valid limit of 0 to high; otherwise the message that refuses it.
std::optional<std::string> checkText(std::string_view text, TUnitType unit, int high);

// The texts that refuse a limit.
inline constexpr char OneDecimalText[] = "Insulation limit must have only one decimal point.";
inline constexpr char InsulationNumberText[] = "Insulation limit must be a number.";
inline constexpr char InsulationPositiveText[] = "Insulation limit must be positive.";
inline constexpr char InsulationRangeText[] = "Insulation limit must lie between 0 and 999.9 Meg";
inline constexpr char SafetyNumberText[] = "Safety limit must be a number.";
inline constexpr char SafetyPositiveText[] = "Safety limit must be positive.";
inline constexpr char SafetyRangeText[] = "Safety limit must be between 0 and ";

} // namespace limitkit
