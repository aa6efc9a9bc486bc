#pragma once
// AAMI-battery: the IEC 601-battery page with two groups of fixed type, isolated and
// non-isolated. Group 1 of a shown record is taken as it is.

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

class QComboBox;
class QRadioButton;

class Taamibat : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Taamibat(QComboBox *selector, QRadioButton *standardLimits, TAAMIBATGUI *model, QCheckBox *iso, QCheckBox *aux,
             TRadioGroup *devPower, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    BatterySetup setup_;
    TAAMIBATGUI *model_;
};
