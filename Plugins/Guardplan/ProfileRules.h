#pragma once
// The pieces every standard controller is made of: how a control maps to a record field in each
// direction (the rules below), the limits box, and the common steps for applied parts. A controller
// is its profile's list of controls with the rule of each; these functions keep the rules in one
// place so that the nine profiles cannot drift apart.
//
// | rule     | control                                   | stored                         | shown                      |
// |----------|-------------------------------------------|--------------------------------|----------------------------|
// | check    | check box                                 | 1 ticked, else 0               | ticked when 1              |
// | measure  | "Measure", "Skip"                         | 1 Measure, else 0              | Measure when not 0         |
// | measure1 | "Measure", "Skip"                         | as measure                     | Measure only when 1        |
// | index    | two items                                 | item index, none 0             | second item when 1         |
// | nonzero  | two items                                 | as index                       | second item when not 0     |
// | earth3   | "At 1 Amp", "At 25 Amps", "Skip"          | 1, 2, 0 (none 0)               | 0 Skip, 1 At 1 Amp, else 25|
// | protocol | "Alternate Method", "Direct Method", ...  | item index, none 0             | that item, above 2 the first|

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/TAppliedPart.h"

#include <cstdint>
#include <functional>
#include <new>
#include <string_view>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TRadioGroup;
class apgGUI;

namespace profilerules {

std::uint16_t storeCheck(const QCheckBox *box);
void showCheck(QCheckBox *box, std::uint16_t field);
std::uint16_t storeMeasure(const TRadioGroup *group);
void showMeasure(TRadioGroup *group, std::uint16_t field);
void showMeasure1(TRadioGroup *group, std::uint16_t field);
std::uint16_t storeIndex(const TRadioGroup *group);
void showIndex(TRadioGroup *group, std::uint16_t field);
void showNonzero(TRadioGroup *group, std::uint16_t field);
std::uint16_t storeEarth3(const TRadioGroup *group);
void showEarth3(TRadioGroup *group, std::uint16_t field);
void showProtocol(TRadioGroup *group, std::uint16_t field);

// Throws the out-of-memory failure of a controller built without one of its controls.
template <typename... Controls> void requireControls(const Controls *...controls)
{
    if (((controls == nullptr) || ...))
        throw std::bad_alloc();
}

// The standard selector and the "Limits " box of a page.
struct LimitControls {
    QComboBox *selector;
    QRadioButton *standardLimits;
    QRadioButton *userLimits;

    void store(_SAFETY_AUTO &record, TSafetyStandardType standard) const;
    void show(const _SAFETY_AUTO &record, TSafetyStandardType standard) const;
    void setDefaults(TSafetyStandardType standard) const;
};

// Group entries all 0 with blank names, and every applied part name blank.
void clearAppliedParts(_SAFETY_AUTO &record);
// The groups in order, the parts numbered through them (switched-off groups too), then the part
// names. The numbering never passes the tenth part: a group beyond it stores the parts that are left.
void storeAppliedParts(_SAFETY_AUTO &record, const apgGUI &model);
// The record's groups and names on the model, then the model's numbering and limits. typeOf maps a
// record's group type to the page's type code; refresh redraws the model's controls.
void showAppliedParts(const _SAFETY_AUTO &record, apgGUI &model,
                      const std::function<std::uint8_t(int group, std::uint16_t type)> &typeOf, bool refresh);
// Group 1 on with one part of type first, the others off with none of type others, all names blank.
void defaultAppliedParts(apgGUI &model, std::uint8_t first, std::uint8_t others);
// Group 1 of a shown record always has a part and is on: the record itself is corrected.
void correctFirstGroup(_SAFETY_AUTO &record);
// The fill bytes 250 to 263.
void fill(_SAFETY_AUTO &record);

// Record type to type code, per kind of page.
std::uint8_t bTypeOf(int group, std::uint16_t type);    // 1 BF, 2 CF, else B
std::uint8_t bfTypeOf(int group, std::uint16_t type);   // 2 CF, else BF
std::uint8_t aamiTypeOf(int group, std::uint16_t type); // 1 isolated, else non-isolated

} // namespace profilerules
