/*
 * Builds the VDE-battery page as a profile controller over only the limit controls and the
 * applied-parts model, with type BF groups.
 */
#include "Plugins/Guardplan/vdebat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{VDEBAT, aptBF, aptBF, profilerules::bfTypeOf, true};
bool firstShowing = true;
} // namespace

Tvdebat::Tvdebat(QComboBox *selector, QRadioButton *standardLimits, TVDEBATGUI *model, QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         BatterySetup{nullptr, nullptr, nullptr}, model)
{
    // Only the four controls this page has are checked.
    profilerules::requireControls(selector, standardLimits, model, userLimits);
}
