/*
 * Implements the rules that map page controls to record fields, the limits box, and the shared
 * applied-part steps used by the controllers. Each store rule turns a control's state into a
 * 16-bit field, and each show rule sets the control back from a field. A stored page therefore
 * shows the same way again, while values written outside the editor are bent into the control's
 * range. The applied-part functions move groups and names between a record and the apgGUI model.
 * After showing or defaulting, the model's assignParts and updateMaxParts run once every group has
 * been set.
 */
#include "Plugins/Guardplan/ProfileRules.h"

#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/apgGUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <algorithm>
#include <cstring>

namespace profilerules {

namespace {

// Item indices of a Measure/Skip group: Measure is item 0, so a stored 1 means the first item was
// selected.
constexpr int Measure = 0;
constexpr int Skip = 1;
// Item indices of the three-item protective earth group in page order; the stored codes differ
// from these, being 1, 2 and 0.
constexpr int AtOneAmp = 0;
constexpr int AtTwentyFiveAmps = 1;
constexpr int EarthSkip = 2;

// Seven blanks and a closing NUL, the empty form of a group or part name.
void blankName(char (&name)[SafetyNameSize])
{
    std::memset(name, ' ', SafetyNameSize - 1);
    name[SafetyNameSize - 1] = 0;
}

} // namespace

std::uint16_t storeCheck(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

void showCheck(QCheckBox *box, std::uint16_t field)
{
    box->setChecked(field == 1);
}

std::uint16_t storeMeasure(const TRadioGroup *group)
{
    // Any index other than 0 stores 0, so Skip and no selection store the same value.
    return group->itemIndex() == Measure ? 1 : 0;
}

void showMeasure(TRadioGroup *group, std::uint16_t field)
{
    // A field of 2 shows Measure here, but Skip under showMeasure1.
    group->setItemIndex(field != 0 ? Measure : Skip);
}

void showMeasure1(TRadioGroup *group, std::uint16_t field)
{
    group->setItemIndex(field == 1 ? Measure : Skip);
}

std::uint16_t storeIndex(const TRadioGroup *group)
{
    // A negative index, meaning no selection, is clamped so that the first item's 0 is stored: -1
    // stores 0.
    return static_cast<std::uint16_t>(std::max(group->itemIndex(), 0));
}

void showIndex(TRadioGroup *group, std::uint16_t field)
{
    // Only 1 selects the second item; 2 or more falls back to the first, unlike showNonzero.
    group->setItemIndex(field == 1 ? 1 : 0);
}

void showNonzero(TRadioGroup *group, std::uint16_t field)
{
    group->setItemIndex(field != 0 ? 1 : 0);
}

std::uint16_t storeEarth3(const TRadioGroup *group)
{
    // Index 0 stores 1 and index 1 stores 2; Skip, no selection or any other index stores 0.
    switch (group->itemIndex()) {
    case AtOneAmp: return 1;
    case AtTwentyFiveAmps: return 2;
    default: return 0;
    }
}

void showEarth3(TRadioGroup *group, std::uint16_t field)
{
    // 0 selects Skip (item 2) and 1 selects item 0; any other value, for example 5, selects At 25
    // Amps.
    group->setItemIndex(field == 0 ? EarthSkip : field == 1 ? AtOneAmp : AtTwentyFiveAmps);
}

void showProtocol(TRadioGroup *group, std::uint16_t field)
{
    // A value above 2 falls back to item 0, so a field of 7 shows Alternate Method.
    group->setItemIndex(field > 2 ? 0 : field);
}

void LimitControls::store(_SAFETY_AUTO &record, TSafetyStandardType standard) const
{
    // The standard written is the controller's own, not whatever the selector shows.
    record.standard = standard;
    record.userLimits = userLimits->isChecked() ? 1 : 0;
}

void LimitControls::show(const _SAFETY_AUTO &record, TSafetyStandardType standard) const
{
    // The selector follows the controller's standard; record.standard is not read.
    selector->setCurrentIndex(standard);
    // Only 1 ticks User; 0 or any other value shows the standard limits.
    if (record.userLimits == 1)
        userLimits->setChecked(true);
    else
        standardLimits->setChecked(true);
}

void LimitControls::setDefaults(TSafetyStandardType standard) const
{
    selector->setCurrentIndex(standard);
    standardLimits->setChecked(true);
}

void clearAppliedParts(_SAFETY_AUTO &record)
{
    for (_SAFETY_AUTO_GROUP &group : record.groups) {
        // Zeroing the whole entry clears enabled, the counts, the part range and the type before
        // the name is blanked.
        std::memset(&group, 0, sizeof group);
        blankName(group.name);
    }
    for (char(&name)[SafetyNameSize] : record.appliedPartNames)
        blankName(name);
}

void storeAppliedParts(_SAFETY_AUTO &record, const apgGUI &model)
{
    int next = 0;
    // Only the first five model groups are stored; if the model has fewer, the later record
    // entries keep their old contents.
    const int groups = std::min(model.groupCount(), SafetyGroupCount);
    for (int i = 0; i < groups; ++i) {
        _SAFETY_AUTO_GROUP &entry = record.groups[i];
        model.group(i).toRecord(entry);
        // Counts from outside may claim more than ten parts; the record never does.
        const int count = std::min<int>(entry.partCount, SafetyAppliedPartCount - next);
        entry.partCount = static_cast<std::uint16_t>(count);
        // An empty group points both ends at part 0, as the record's layout requires for a count
        // of 0.
        if (count == 0) {
            entry.firstPart = 0;
            entry.lastPart = 0;
            continue;
        }
        // firstPart and lastPart are inclusive indices into appliedPartNames: counts 2 then 3 give
        // ranges 0..1 and 2..4.
        entry.firstPart = static_cast<std::uint16_t>(next);
        entry.lastPart = static_cast<std::uint16_t>(next + count - 1);
        next += count;
    }
    // Names are copied only for the model's parts; any further names keep what the record already
    // held.
    const int parts = std::min(model.partCount(), SafetyAppliedPartCount);
    for (int i = 0; i < parts; ++i)
        model.part(i).getName(record.appliedPartNames[i]);
}

void showAppliedParts(const _SAFETY_AUTO &record, apgGUI &model,
                      const std::function<std::uint8_t(int group, std::uint16_t type)> &typeOf, bool refresh)
{
    const int groups = std::min(model.groupCount(), SafetyGroupCount);
    for (int i = 0; i < groups; ++i) {
        const _SAFETY_AUTO_GROUP &entry = record.groups[i];
        TAppliedPartGroup &group = model.group(i);
        group.markEnabled(entry.enabled != 0);
        // strnlen stops at seven characters, so a name without a NUL from outside the editor is
        // not read past its field.
        group.setName(std::string_view(entry.name, strnlen(entry.name, SafetyNameSize - 1)));
        group.setPartCount(entry.partCount);
        // typeOf receives the group index together with the record's type code.
        group.setType(typeOf(i, entry.type));
    }
    const int parts = std::min(model.partCount(), SafetyAppliedPartCount);
    for (int i = 0; i < parts; ++i) {
        const char(&name)[SafetyNameSize] = record.appliedPartNames[i];
        model.part(i).setName(std::string_view(name, strnlen(name, SafetyNameSize - 1)));
    }
    // These run only after every group and name has been set from the record.
    model.assignParts();
    model.updateMaxParts();
    if (refresh)
        model.updateControls();
}

void defaultAppliedParts(apgGUI &model, std::uint8_t first, std::uint8_t others)
{
    for (int i = 0; i < model.partCount(); ++i)
        model.part(i).setName("       ");
    for (int i = 0; i < model.groupCount(); ++i) {
        TAppliedPartGroup &group = model.group(i);
        group.setName("       ");
        // With fewer than two groups only the names are reset; enabled state, counts and types are
        // left as they are.
        if (model.groupCount() < 2)
            continue;
        group.markEnabled(i == 0);
        // Each group is given the full limit of ten parts before the model recounts.
        group.setMaxParts(SafetyAppliedPartCount);
        group.setPartCount(i == 0 ? 1 : 0);
        group.setType(i == 0 ? first : others);
    }
    model.assignParts();
    model.updateMaxParts();
    model.updateControls();
}

void correctFirstGroup(_SAFETY_AUTO &record)
{
    // Only zero values change: an enabled value of 2 or a part count of 3 is kept.
    if (record.groups[0].enabled == 0)
        record.groups[0].enabled = 1;
    if (record.groups[0].partCount == 0)
        record.groups[0].partCount = 1;
}

void fill(_SAFETY_AUTO &record)
{
    // All fourteen fill bytes are set to 0xFF.
    std::memset(record.fill, 0xFF, sizeof record.fill);
}

// None of the three mappings uses the group index; it is there to match the typeOf signature.
std::uint8_t bTypeOf(int, std::uint16_t type)
{
    return type == 1 ? aptBF : type == 2 ? aptCF : aptB;
}

std::uint8_t bfTypeOf(int, std::uint16_t type)
{
    return type == 2 ? aptCF : aptBF;
}

std::uint8_t aamiTypeOf(int, std::uint16_t type)
{
    return type == 1 ? aptIsolated : aptNonIsolated;
}

} // namespace profilerules
