/*
 * Builds the AAMI ES1 page's controller, mapping the page's mains-setup controls into the shared
 * profile controller. It also wraps reading a record so that failures show in an error box instead
 * of leaving the call.
 */
#include "Plugins/Guardplan/aamies1.h"

#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
// Same group types and type mapping as AAMI-battery; only the standard and the final flag, true
// here, differ.
const ProfileTraits Traits{AAMIES1, aptIsolated, aptNonIsolated, profilerules::aamiTypeOf, true};
bool firstShowing = true;
} // namespace

Taamies1::Taamies1(QComboBox *selector, QRadioButton *standardLimits, TAAMIES1GUI *model, QCheckBox *iso,
                   QCheckBox *aux, QCheckBox *pap, QCheckBox *leak, QCheckBox *insAP, QCheckBox *insLine,
                   TRadioGroup *gnd, TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *devPower,
                   TRadioGroup *pe, TRadioGroup *load, TRadioGroup *line, TRadioGroup *cls, QRadioButton *userLimits)
    : TProfileController(Traits, firstShowing, {selector, standardLimits, userLimits},
                         MainsSetup{cls, line, load, pe, devPower, polarity, line2, gnd, insLine, insAP,
                                    leak, pap, aux, iso, nullptr, false}, model)
{
    // Every control passed in, the model included, is checked after the base has been built.
    profilerules::requireControls(selector, standardLimits, model, iso, aux, pap, leak, insAP, insLine, gnd, line2,
                                  polarity, devPower, pe, load, line, cls, userLimits);
}

void Taamies1::getSafetyAuto(_SAFETY_AUTO *record)
{
    // A std::exception shows its own message and anything else a generic one; in both cases the
    // call returns normally.
    try {
        TProfileController::getSafetyAuto(record);
    } catch (const std::exception &failure) {
        kv::messageBox(failure.what(), "getSafetyAuto() Exception!", kv::MB_OK | kv::MB_ICONERROR);
    } catch (...) {
        kv::messageBox("Miscellaneous Exception in Taamies1::getSafetyAuto()", "Exception!",
                       kv::MB_OK | kv::MB_ICONERROR);
    }
}
