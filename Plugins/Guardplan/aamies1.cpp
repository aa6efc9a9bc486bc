#include "Plugins/Guardplan/aamies1.h"

#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace profilerules;

namespace {
// The first showing after the plug-in is loaded leaves the redraw to the frame.
bool firstShowing = true;
} // namespace

Taamies1::Taamies1(QComboBox *selector, QRadioButton *standardLimits, TAAMIES1GUI *model, QCheckBox *iso,
                   QCheckBox *aux, QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine,
                   TRadioGroup *gnd, TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *devPower,
                   TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , setup_{cls, line, load, pe, devPower, polarity, line2, gnd, insLine, insAP, leak, pap, aux, iso, nullptr, false}
    , model_(model)
{
    requireControls(selector, standardLimits, model, iso, aux, pap, leak, insAP, insLine, gnd, line2, polarity,
                    devPower, pe, load, line, cls, userLimits);
}

void Taamies1::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    try {
        startStore(*record, limits_, AAMIES1);
        setup_.store(*record);
        finishStore(*record, model_, appliedPartsEnabled());
    } catch (const std::exception &failure) {
        kv::messageBox(failure.what(), "getSafetyAuto() Exception!", kv::MB_ICONERROR);
    } catch (...) {
        kv::messageBox("Miscellaneous Exception in Taamies1::getSafetyAuto()", "Exception!", kv::MB_ICONERROR);
    }
}

void Taamies1::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    correctFirstGroup(*record);
    limits_.show(*record, AAMIES1);
    setup_.show(*record);
    const bool refresh = !firstShowing;
    firstShowing = false;
    showAppliedParts(*record, *model_, aamiTypeOf, refresh);
}

bool Taamies1::appliedPartsEnabled()
{
    return setup_.appliedPartsEnabled();
}

void Taamies1::setDefaults()
{
    limits_.setDefaults(AAMIES1);
    setup_.setDefaults();
    defaultAppliedParts(*model_, aptIsolated, aptNonIsolated);
}
