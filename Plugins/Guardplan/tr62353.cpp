/*
 * Builds the IEC 62353 page as a profile controller over the limit controls, a VDE setup of ten
 * page controls and the applied-parts model, with type B groups.
 */
#include "Plugins/Guardplan/tr62353.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{IEC62353, aptB, aptB, profilerules::bTypeOf, true};
// Shared by every Ttr62353, because the controller receives this flag rather than its own copy.
bool firstShowing = true;
} // namespace

Ttr62353::Ttr62353(QComboBox *selector, QRadioButton *standardLimits, TTR62353GUI *model, QCheckBox *ap,
                   QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine, TRadioGroup *polarity,
                   TRadioGroup *protocol, TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls,
                   QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         VdeSetup{cls, line, load, pe, protocol, polarity, insLine, insAP, leak, ap}, model)
{
    // The pointers are checked only after the base has been built with them.
    profilerules::requireControls(selector, standardLimits, model, ap, leak, insAP, insLine, polarity, protocol, pe,
                                  load, line, cls, userLimits);
}
