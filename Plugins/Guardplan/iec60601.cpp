#include "Plugins/Guardplan/iec60601.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Tiec60601::Tiec60601(QComboBox *selector, QRadioButton *standardLimits, TIEC60601GUI *model, QCheckBox *exp,
                     QCheckBox *iso, QCheckBox *aux, QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP,
                     QCheckBox *insLine, TRadioGroup *gnd, TRadioGroup *line2, TRadioGroup *polarity,
                     TRadioGroup *devPower, TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls,
                     QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{cls, line, load, pe, devPower, polarity, line2, gnd, insLine, insAP, leak, pap, aux, iso, exp, true}
    , model_(model)
{
    requireControls(selector, standardLimits, model, exp, iso, aux, pap, leak, insAP, insLine, gnd, line2, polarity,
                    devPower, pe, load, line, cls, userLimits);
}

void Tiec60601::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    startStore(*record, limits_, IEC60601);
    setup_.store(*record);
    finishStore(*record, model_, appliedPartsEnabled());
}

void Tiec60601::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    correctFirstGroup(*record);
    limits_.show(*record, IEC60601);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, bTypeOf, refresh);
}

bool Tiec60601::appliedPartsEnabled()
{
    return setup_.appliedPartsEnabled();
}

void Tiec60601::setDefaults()
{
    limits_.setDefaults(IEC60601);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptB, aptB);
}
