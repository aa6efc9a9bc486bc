/*
 * Builds the IEC 60601 page as a profile controller over the limit controls, a mains setup of all
 * sixteen page controls and the applied-parts model.
 */
#include "Plugins/Guardplan/iec60601.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{IEC60601, aptB, aptB, profilerules::bTypeOf, true};
// Shared by every Tiec60601, because the controller receives this flag rather than its own copy.
bool firstShowing = true;
} // namespace

Tiec60601::Tiec60601(QComboBox *selector, QRadioButton *standardLimits, TIEC60601GUI *model, QCheckBox *exp,
                     QCheckBox *iso, QCheckBox *aux, QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP,
                     QCheckBox *insLine, TRadioGroup *gnd, TRadioGroup *line2, TRadioGroup *polarity,
                     TRadioGroup *devPower, TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls,
                     QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         MainsSetup{cls, line, load, pe, devPower, polarity, line2, gnd, insLine, insAP,
                                    leak, pap, aux, iso, exp, true}, model)
{
    // The pointers are checked only after the base has been built with them.
    profilerules::requireControls(selector, standardLimits, model, exp, iso, aux, pap, leak, insAP, insLine, gnd,
                                  line2, polarity, devPower, pe, load, line, cls, userLimits);
}
