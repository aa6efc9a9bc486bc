#pragma once
// VDE-battery: only the limits and five groups of type BF or CF, on the Setup page itself.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Tvdebat : public TProfileController<BatterySetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tvdebat(QComboBox *selector, QRadioButton *standardLimits, TVDEBATGUI *model, QRadioButton *userLimits);
};
