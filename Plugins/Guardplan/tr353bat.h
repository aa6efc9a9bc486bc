#pragma once
// IEC 353-battery: the VDE-battery page under its own standard.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Ttr353bat : public TProfileController<BatterySetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Ttr353bat(QComboBox *selector, QRadioButton *standardLimits, TTR353BATGUI *model, QRadioButton *userLimits);
};
