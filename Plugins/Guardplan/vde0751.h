#pragma once
// VDE 0751: mains tests, the leakage protocol with polarity and "Test Applied Parts", and five
// applied part groups of type B, BF or CF.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Tvde0751 : public TProfileController<VdeSetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tvde0751(QComboBox *selector, QRadioButton *standardLimits, TVDE0751GUI *model, QCheckBox *ap, QCheckBox *leak,
             QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *polarity, TRadioGroup *protocol, TRadioGroup *pe,
             TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);
};
