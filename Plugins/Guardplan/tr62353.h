#pragma once
// IEC 62353: the VDE 0751 page under its own standard.

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

class QComboBox;
class QRadioButton;

class Ttr62353 : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Ttr62353(QComboBox *selector, QRadioButton *standardLimits, TTR62353GUI *model, QCheckBox *ap, QCheckBox *leak,
             QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *polarity, TRadioGroup *protocol, TRadioGroup *pe,
             TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    bool appliedPartsEnabled() override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    VdeSetup setup_;
    TTR62353GUI *model_;
};
