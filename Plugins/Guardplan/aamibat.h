#pragma once
// AAMI-battery: the IEC 601-battery page with two groups of fixed type, isolated and
// non-isolated. Group 1 of a shown record is taken as it is.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Taamibat : public TProfileController<BatterySetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Taamibat(QComboBox *selector, QRadioButton *standardLimits, TAAMIBATGUI *model, QCheckBox *iso, QCheckBox *aux,
             TRadioGroup *devPower, QRadioButton *userLimits);
};
