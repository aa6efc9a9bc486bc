#include "Plugins/Guardplan/vdebat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Tvdebat::Tvdebat(QComboBox *selector, QRadioButton *standardLimits, TVDEBATGUI *model, QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{nullptr, nullptr, nullptr}
    , model_(model)
{
    requireControls(selector, standardLimits, model, userLimits);
}

void Tvdebat::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    startStore(*record, limits_, VDEBAT);
    setup_.store(*record);
    finishStore(*record, model_, true);
}

void Tvdebat::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    correctFirstGroup(*record);
    limits_.show(*record, VDEBAT);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, bfTypeOf, refresh);
}

void Tvdebat::setDefaults()
{
    limits_.setDefaults(VDEBAT);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptBF, aptBF);
}
