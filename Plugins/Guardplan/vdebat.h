#pragma once
// VDE-battery: only the limits and five groups of type BF or CF, on the Setup page itself.

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

class QComboBox;
class QRadioButton;

class Tvdebat : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tvdebat(QComboBox *selector, QRadioButton *standardLimits, TVDEBATGUI *model, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    BatterySetup setup_;
    TVDEBATGUI *model_;
};
