#include "Plugins/Guardplan/aamibat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Taamibat::Taamibat(QComboBox *selector, QRadioButton *standardLimits, TAAMIBATGUI *model, QCheckBox *iso,
                   QCheckBox *aux, TRadioGroup *devPower, QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{devPower, aux, iso}
    , model_(model)
{
    requireControls(selector, standardLimits, model, iso, aux, devPower, userLimits);
}

void Taamibat::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    startStore(*record, limits_, AAMIBAT);
    setup_.store(*record);
    finishStore(*record, model_, true);
}

void Taamibat::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    limits_.show(*record, AAMIBAT);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, aamiTypeOf, refresh);
}

void Taamibat::setDefaults()
{
    limits_.setDefaults(AAMIBAT);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptIsolated, aptNonIsolated);
}
