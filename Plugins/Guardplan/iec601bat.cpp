/*
 * Builds the IEC 601-battery page as a profile controller over the limit controls, a battery setup
 * and the page's applied-parts model.
 */
#include "Plugins/Guardplan/iec601bat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{IEC601BAT, aptB, aptB, profilerules::bTypeOf, true};
// Shared by every Tiec601bat, because the controller receives this flag rather than its own copy.
bool firstShowing = true;
} // namespace

Tiec601bat::Tiec601bat(QComboBox *selector, QRadioButton *standardLimits, TIEC601BATGUI *model, QCheckBox *iso,
                       QCheckBox *aux, TRadioGroup *devPower, QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         BatterySetup{devPower, aux, iso}, model)
{
    profilerules::requireControls(selector, standardLimits, model, iso, aux, devPower, userLimits);
}
