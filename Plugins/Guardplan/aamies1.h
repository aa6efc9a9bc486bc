#pragma once
// AAMI ES1: the IEC 60601 page without exposed metal, protective earth measured or skipped, and
// two applied part groups of fixed type, isolated and non-isolated. A failure while storing is shown
// in a box, and the record is left as far as it was filled.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Taamies1 : public TProfileController<MainsSetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Taamies1(QComboBox *selector, QRadioButton *standardLimits, TAAMIES1GUI *model, QCheckBox *iso, QCheckBox *aux,
             QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *gnd,
             TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *devPower, TRadioGroup *pe, TRadioGroup *load,
             TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);

    // Stores as the others do; a failure is shown in a box and ends the store where it happened.
    void getSafetyAuto(_SAFETY_AUTO *record) override;
};
