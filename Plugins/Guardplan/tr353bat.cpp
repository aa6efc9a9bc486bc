/*
 * Builds the IEC 353-battery page as a profile controller over only the limit controls and the
 * applied-parts model, with type BF groups.
 */
#include "Plugins/Guardplan/tr353bat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{IEC353BAT, aptBF, aptBF, profilerules::bfTypeOf, true};
bool firstShowing = true;
} // namespace

Ttr353bat::Ttr353bat(QComboBox *selector, QRadioButton *standardLimits, TTR353BATGUI *model,
                     QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         BatterySetup{nullptr, nullptr, nullptr}, model)
{
    // Only the four controls this page has are checked.
    profilerules::requireControls(selector, standardLimits, model, userLimits);
}
