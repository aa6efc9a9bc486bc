/*
 * Moves the shared Setup page controls of the mains, VDE and battery pages to and from a
 * _SAFETY_AUTO record, and resets them to defaults. Each page's store writes radio indexes and
 * check states into record fields, show reads those fields back into the controls, and setDefaults
 * returns the controls to a fresh state. The leakage box gates the supply and test fields: store
 * leaves those fields as they were when the box is clear, and show blanks their controls.
 * startStore and finishStore bracket a controller's store, clearing the groups and option fields
 * before it and adding applied parts and the fill bytes after it.
 */
#include "Plugins/Guardplan/SetupControls.h"

#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/apgGUI.h"

#include <QCheckBox>
#include <cstring>

using namespace profilerules;

namespace {
constexpr int Measure = 0;
constexpr int AtOneAmp = 0;
constexpr int ClassI = 0;
} // namespace

void MainsSetup::store(_SAFETY_AUTO &record) const
{
    record.equipmentClass = storeIndex(equipmentClass);
    record.lineVoltage = storeMeasure(lineVoltage);
    record.loadCurrent = storeMeasure(loadCurrent);
    // With earthAt25Amps the earth group has three items and goes through the three-item mapping;
    // otherwise it maps like the other measure/skip groups.
    record.protectiveEarth = earthAt25Amps ? storeEarth3(protectiveEarth) : storeMeasure(protectiveEarth);
    record.insulationLine = storeCheck(insulationLine);
    record.insulationAppliedParts = storeCheck(insulationAppliedParts);
    record.leakageCurrent = storeCheck(leakage);
    // With leakage clear, the supply and test fields stay as startStore left them.
    if (!leakage->isChecked())
        return;
    record.devicePower = storeIndex(devicePower);
    record.polarity = storeIndex(polarity);
    record.line2 = storeIndex(line2);
    record.ground = storeIndex(ground);
    record.patientAppliedParts = storeCheck(patientAppliedParts);
    record.auxiliaryLeakage = storeCheck(auxiliary);
    record.isolatedIO = storeCheck(isolatedIO);
    // exposedMetal is null on AAMI ES1, so that field is then left untouched.
    if (exposedMetal)
        record.exposedMetal = storeCheck(exposedMetal);
}

void MainsSetup::show(const _SAFETY_AUTO &record) const
{
    showIndex(equipmentClass, record.equipmentClass);
    showMeasure(lineVoltage, record.lineVoltage);
    showMeasure(loadCurrent, record.loadCurrent);
    if (earthAt25Amps)
        showEarth3(protectiveEarth, record.protectiveEarth);
    else
        showMeasure1(protectiveEarth, record.protectiveEarth);
    showCheck(insulationLine, record.insulationLine);
    showCheck(insulationAppliedParts, record.insulationAppliedParts);
    // The leakage box first: its handler makes the supply and test controls usable.
    showCheck(leakage, record.leakageCurrent);
    // The four supply groups are emptied first, so a record with leakage off shows none of them
    // selected.
    const bool shown = record.leakageCurrent == 1;
    for (TRadioGroup *group : {devicePower, polarity, line2, ground})
        group->setItemIndex(-1);
    if (shown) {
        showIndex(devicePower, record.devicePower);
        showIndex(polarity, record.polarity);
        showIndex(line2, record.line2);
        showIndex(ground, record.ground);
    }
    // With leakage off, the dependent boxes show unchecked whatever bytes the record holds.
    showCheck(patientAppliedParts, shown ? record.patientAppliedParts : 0);
    showCheck(auxiliary, shown ? record.auxiliaryLeakage : 0);
    showCheck(isolatedIO, shown ? record.isolatedIO : 0);
    if (exposedMetal)
        showCheck(exposedMetal, shown ? record.exposedMetal : 0);
}

void MainsSetup::setDefaults() const
{
    // Leakage is cleared before the controls that depend on it are reset.
    leakage->setChecked(false);
    equipmentClass->setItemIndex(ClassI);
    lineVoltage->setItemIndex(Measure);
    loadCurrent->setItemIndex(Measure);
    protectiveEarth->setItemIndex(earthAt25Amps ? AtOneAmp : Measure);
    for (TRadioGroup *group : {devicePower, polarity, line2, ground})
        group->setItemIndex(-1);
    for (QCheckBox *box : {insulationLine, insulationAppliedParts, patientAppliedParts, auxiliary, isolatedIO})
        box->setChecked(false);
    if (exposedMetal)
        exposedMetal->setChecked(false);
}

bool MainsSetup::appliedPartsEnabled() const
{
    // Applied parts need leakage plus at least one of auxiliary or patient applied parts: leakage
    // on, auxiliary off and patient on gives true, but leakage off gives false whatever the other
    // two boxes hold.
    return leakage->isChecked() && (auxiliary->isChecked() || patientAppliedParts->isChecked());
}

void VdeSetup::store(_SAFETY_AUTO &record) const
{
    record.equipmentClass = storeIndex(equipmentClass);
    record.lineVoltage = storeMeasure(lineVoltage);
    record.loadCurrent = storeMeasure(loadCurrent);
    record.protectiveEarth = storeMeasure(protectiveEarth);
    record.insulationLine = storeCheck(insulationLine);
    record.insulationAppliedParts = storeCheck(insulationAppliedParts);
    record.leakageCurrent = storeCheck(leakage);
    if (!leakage->isChecked())
        return;
    record.protocol = storeIndex(protocol);
    record.polarity = storeIndex(polarity);
    // This page's "test applied parts" box shares the record's patientAppliedParts field with the
    // mains page.
    record.patientAppliedParts = storeCheck(testAppliedParts);
}

void VdeSetup::show(const _SAFETY_AUTO &record) const
{
    showIndex(equipmentClass, record.equipmentClass);
    showMeasure(lineVoltage, record.lineVoltage);
    showMeasure(loadCurrent, record.loadCurrent);
    showMeasure(protectiveEarth, record.protectiveEarth);
    showCheck(insulationLine, record.insulationLine);
    showCheck(insulationAppliedParts, record.insulationAppliedParts);
    showCheck(leakage, record.leakageCurrent);
    // With leakage off, protocol, polarity and the test box are blanked rather than read from the
    // record.
    if (record.leakageCurrent == 1) {
        showProtocol(protocol, record.protocol);
        showNonzero(polarity, record.polarity);
        showCheck(testAppliedParts, record.patientAppliedParts);
        return;
    }
    protocol->setItemIndex(-1);
    polarity->setItemIndex(-1);
    testAppliedParts->setChecked(false);
}

void VdeSetup::setDefaults() const
{
    leakage->setChecked(false);
    equipmentClass->setItemIndex(ClassI);
    lineVoltage->setItemIndex(Measure);
    loadCurrent->setItemIndex(Measure);
    protectiveEarth->setItemIndex(Measure);
    protocol->setItemIndex(-1);
    polarity->setItemIndex(-1);
    for (QCheckBox *box : {insulationLine, insulationAppliedParts, testAppliedParts})
        box->setChecked(false);
    // Unlike the mains page, the defaults also disable the three leakage-dependent controls
    // directly.
    protocol->setEnabled(false);
    testAppliedParts->setEnabled(false);
    polarity->setEnabled(false);
}

bool VdeSetup::appliedPartsEnabled() const
{
    return leakage->isChecked() && testAppliedParts->isChecked();
}

void BatterySetup::store(_SAFETY_AUTO &record) const
{
    // A battery profile always records equipment class code 2, with leakage and patient applied
    // parts on, whatever the controls show.
    record.equipmentClass = 2;
    record.leakageCurrent = 1;
    record.patientAppliedParts = 1;
    // devicePower is null on VDE-Battery and IEC353-Battery, whose three option controls are all
    // null, so those pages store only the fixed values.
    if (!devicePower)
        return;
    record.devicePower = storeIndex(devicePower);
    record.auxiliaryLeakage = storeCheck(auxiliary);
    record.isolatedIO = storeCheck(isolatedIO);
}

void BatterySetup::show(const _SAFETY_AUTO &record) const
{
    if (!devicePower)
        return;
    showIndex(devicePower, record.devicePower);
    showCheck(auxiliary, record.auxiliaryLeakage);
    showCheck(isolatedIO, record.isolatedIO);
}

void BatterySetup::setDefaults() const
{
    if (!devicePower)
        return;
    devicePower->setItemIndex(0);
    auxiliary->setChecked(false);
    isolatedIO->setChecked(false);
}

namespace profilerules {

void startStore(_SAFETY_AUTO &record, const LimitControls &limits, TSafetyStandardType standard)
{
    clearAppliedParts(record);
    // The bytes from userLimits up to groups are zeroed in one memset, relying on the record's
    // field order.
    const auto options = reinterpret_cast<std::uint8_t *>(&record) + offsetof(_SAFETY_AUTO, userLimits);
    std::memset(options, 0, offsetof(_SAFETY_AUTO, groups) - offsetof(_SAFETY_AUTO, userLimits));
    // The limits are written after the zeroing so it cannot wipe them.
    limits.store(record, standard);
}

void finishStore(_SAFETY_AUTO &record, const apgGUI *model, bool appliedPartsAllowed)
{
    // Without a model or permission, the applied parts stay as clearAppliedParts left them; fill
    // runs last in either case.
    if (model && appliedPartsAllowed)
        storeAppliedParts(record, *model);
    fill(record);
}

} // namespace profilerules
