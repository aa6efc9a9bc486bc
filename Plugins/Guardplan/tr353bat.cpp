#include "Plugins/Guardplan/tr353bat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Ttr353bat::Ttr353bat(QComboBox *selector, QRadioButton *standardLimits, TTR353BATGUI *model,
                     QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{nullptr, nullptr, nullptr}
    , model_(model)
{
    requireControls(selector, standardLimits, model, userLimits);
}

void Ttr353bat::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    startStore(*record, limits_, IEC353BAT);
    setup_.store(*record);
    finishStore(*record, model_, true);
}

void Ttr353bat::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    correctFirstGroup(*record);
    limits_.show(*record, IEC353BAT);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, bfTypeOf, refresh);
}

void Ttr353bat::setDefaults()
{
    limits_.setDefaults(IEC353BAT);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptBF, aptBF);
}
