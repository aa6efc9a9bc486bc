/*
 * Controls the VDE 0751 page by hand with limit controls, a VDE setup and the applied-parts model.
 * Storing runs start, setup and finish. Showing corrects the first group before drawing anything.
 * The defaults reset all three parts with type B groups.
 */
#include "Plugins/Guardplan/vde0751.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Tvde0751::Tvde0751(QComboBox *selector, QRadioButton *standardLimits, TVDE0751GUI *model, QCheckBox *ap,
                   QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *polarity,
                   TRadioGroup *protocol, TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls,
                   QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{cls, line, load, pe, protocol, polarity, insLine, insAP, leak, ap}
    , model_(model)
{
    requireControls(selector, standardLimits, model, ap, leak, insAP, insLine, polarity, protocol, pe, load, line,
                    cls, userLimits);
}

void Tvde0751::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    // The start comes first, so the setup and the groups write over a record already marked as
    // VDE0751.
    startStore(*record, limits_, VDE0751);
    setup_.store(*record);
    // Whether the groups are stored depends on the setup's applied-parts check box.
    finishStore(*record, model_, appliedPartsEnabled());
}

void Tvde0751::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    // The first group is corrected before anything is shown, so the controls never show the
    // uncorrected group.
    correctFirstGroup(*record);
    limits_.show(*record, VDE0751);
    setup_.show(*record);
    // The flag is cleared here, so only the first call in a plug-in session passes false and every
    // later call redraws.
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, bTypeOf, refresh);
}

bool Tvde0751::appliedPartsEnabled()
{
    return setup_.appliedPartsEnabled();
}

void Tvde0751::setDefaults()
{
    limits_.setDefaults(VDE0751);
    setup_.setDefaults();
    // New groups start as type B.
    defaultAppliedParts(*model_, aptB, aptB);
}
