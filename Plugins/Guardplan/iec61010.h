#pragma once
// IEC 61010: line voltage, load current, a single insulation test, protective earth at 1 A or 25 A
// and the enclosure leakage with its supply conditions and point-to-point test. No applied parts: the
// record's groups and names are always cleared. The controller also switches the leakage box, the
// supply box and the point-to-point caption on and off with its defaults.

#include "Plugins/Guardplan/ProfileRules.h"
#include "Plugins/Guardplan/TSafetyAuto.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TRadioGroup;

class Tiec61010 : public TSafetyAuto {
public:
    // The page's controls in this order; a missing one fails with std::bad_alloc.
    Tiec61010(QComboBox *selector, QRadioButton *standardLimits, QCheckBox *leak, QGroupBox *supply,
              QGroupBox *leakBox, QLabel *pointToPointCaption, QCheckBox *pointToPoint, TRadioGroup *gnd,
              TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *pe, TRadioGroup *ins, TRadioGroup *load,
              TRadioGroup *line, QRadioButton *userLimits);

    void getSafetyAuto(_SAFETY_AUTO *record) override;
    void setSafetyAuto(_SAFETY_AUTO *record) override;
    void setDefaults();

private:
    profilerules::LimitControls limits_;
    QCheckBox *leak_;
    QGroupBox *supply_;
    QGroupBox *leakBox_;
    QLabel *pointToPointCaption_;
    QCheckBox *pointToPoint_;
    TRadioGroup *ground_, *line2_, *polarity_, *protectiveEarth_, *insulation_, *loadCurrent_, *lineVoltage_;
};
