#pragma once
// IEC 601-battery: device power, auxiliary and isolated I/O leakage, five groups of type B, BF or
// CF; the battery constants (class 2, leakage and applied parts always tested).

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Tiec601bat : public TProfileController<BatterySetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tiec601bat(QComboBox *selector, QRadioButton *standardLimits, TIEC601BATGUI *model, QCheckBox *iso,
               QCheckBox *aux, TRadioGroup *devPower, QRadioButton *userLimits);
};
