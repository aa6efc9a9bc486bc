#pragma once
// IEC 62353: the VDE 0751 page under its own standard.

#include "Plugins/Guardplan/ProfileController.h"

class QComboBox;
class QRadioButton;

class Ttr62353 : public TProfileController<VdeSetup> {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Ttr62353(QComboBox *selector, QRadioButton *standardLimits, TTR62353GUI *model, QCheckBox *ap, QCheckBox *leak,
             QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *polarity, TRadioGroup *protocol, TRadioGroup *pe,
             TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);
};
