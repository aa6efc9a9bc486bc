#pragma once
// The "Setup" controls that several profiles share, with how each maps to the record. IEC 60601 and
// AAMI ES1 share the mains page (AAMI ES1 without "Exposed Ungrounded Metal Parts" and with a
// two-item "Protective Earth "); VDE 0751 and IEC 62353 share one page; the four battery profiles
// share the battery page (the VDE and IEC 353 ones without its three option controls). The
// controllers add their standard, their applied-parts model and their group types.

#include "Plugins/Guardplan/ProfileRules.h"

class QCheckBox;
class TRadioGroup;

// IEC 60601 and AAMI ES1.
struct MainsSetup {
    TRadioGroup *equipmentClass, *lineVoltage, *loadCurrent, *protectiveEarth;
    TRadioGroup *devicePower, *polarity, *line2, *ground;
    QCheckBox *insulationLine, *insulationAppliedParts, *leakage;
    QCheckBox *patientAppliedParts, *auxiliary, *isolatedIO;
    QCheckBox *exposedMetal; // null on AAMI ES1
    bool earthAt25Amps;      // "At 1 Amp", "At 25 Amps", "Skip" rather than "Measure", "Skip"

    void store(_SAFETY_AUTO &record) const;
    void show(const _SAFETY_AUTO &record) const;
    void setDefaults() const;
    bool appliedPartsEnabled() const;
};

// VDE 0751 and IEC 62353.
struct VdeSetup {
    TRadioGroup *equipmentClass, *lineVoltage, *loadCurrent, *protectiveEarth, *protocol, *polarity;
    QCheckBox *insulationLine, *insulationAppliedParts, *leakage, *testAppliedParts;

    void store(_SAFETY_AUTO &record) const;
    void show(const _SAFETY_AUTO &record) const;
    void setDefaults() const;
    bool appliedPartsEnabled() const;
};

// The battery profiles. The three options are null on VDE-Battery and IEC353-Battery.
struct BatterySetup {
    TRadioGroup *devicePower;
    QCheckBox *auxiliary, *isolatedIO;

    void store(_SAFETY_AUTO &record) const;
    void show(const _SAFETY_AUTO &record) const;
    void setDefaults() const;
    bool appliedPartsEnabled() const { return true; }
};

namespace profilerules {
// The first steps of every store: group entries and names cleared, every option field 0, the
// standard and the limits.
void startStore(_SAFETY_AUTO &record, const LimitControls &limits, TSafetyStandardType standard);
// The last steps: the applied parts when the page allows them (else none), the fill bytes.
void finishStore(_SAFETY_AUTO &record, const apgGUI *model, bool appliedPartsAllowed);
} // namespace profilerules
