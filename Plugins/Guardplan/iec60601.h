#pragma once
// IEC 60601: mains tests with protective earth at 1 A or 25 A, the supply conditions and tests
// of the leakage box, and five applied part groups of type B, BF or CF.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Tiec60601 : public TProfileController<MainsSetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tiec60601(QComboBox *selector, QRadioButton *standardLimits, TIEC60601GUI *model, QCheckBox *exp,
              QCheckBox *iso, QCheckBox *aux, QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine,
              TRadioGroup *gnd, TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *devPower, TRadioGroup *pe,
              TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);
};
