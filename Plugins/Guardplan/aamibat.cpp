/*
 * Builds the AAMI-battery page's controller, handing the shared profile controller this profile's
 * traits and a battery setup.
 */
#include "Plugins/Guardplan/aamibat.h"

#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const ProfileTraits Traits{AAMIBAT, aptIsolated, aptNonIsolated, profilerules::aamiTypeOf, false};
// The same file-local flag is passed to every Taamibat built here.
bool firstShowing = true;
} // namespace

Taamibat::Taamibat(QComboBox *selector, QRadioButton *standardLimits, TAAMIBATGUI *model, QCheckBox *iso,
                   QCheckBox *aux, TRadioGroup *devPower, QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         BatterySetup{devPower, aux, iso}, model)
{
    profilerules::requireControls(selector, standardLimits, model, iso, aux, devPower, userLimits);
}
