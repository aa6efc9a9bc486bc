#pragma once
// IEC 353-battery: the VDE-battery page under its own standard.

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

class QComboBox;
class QRadioButton;

class Ttr353bat : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Ttr353bat(QComboBox *selector, QRadioButton *standardLimits, TTR353BATGUI *model, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    BatterySetup setup_;
    TTR353BATGUI *model_;
};
