#pragma once
// AAMI ES1: the IEC 60601 page without exposed metal, protective earth measured or skipped, and
// two applied part groups of fixed type, isolated and non-isolated. A failure while storing is shown
// in a box, and the record is left as far as it was filled.

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

class QComboBox;
class QRadioButton;

class Taamies1 : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Taamies1(QComboBox *selector, QRadioButton *standardLimits, TAAMIES1GUI *model, QCheckBox *iso, QCheckBox *aux,
             QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *gnd,
             TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *devPower, TRadioGroup *pe, TRadioGroup *load,
             TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    bool appliedPartsEnabled() override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    MainsSetup setup_;
    TAAMIES1GUI *model_;
};
