#include "Plugins/Guardplan/iec601bat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Tiec601bat::Tiec601bat(QComboBox *selector, QRadioButton *standardLimits, TIEC601BATGUI *model, QCheckBox *iso,
                       QCheckBox *aux, TRadioGroup *devPower, QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{devPower, aux, iso}
    , model_(model)
{
    requireControls(selector, standardLimits, model, iso, aux, devPower, userLimits);
}

void Tiec601bat::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    startStore(*record, limits_, IEC601BAT);
    setup_.store(*record);
    finishStore(*record, model_, true);
}

void Tiec601bat::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    correctFirstGroup(*record);
    limits_.show(*record, IEC601BAT);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, bTypeOf, refresh);
}

void Tiec601bat::setDefaults()
{
    limits_.setDefaults(IEC601BAT);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptB, aptB);
}
