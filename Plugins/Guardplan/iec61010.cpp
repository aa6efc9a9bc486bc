#include "Plugins/Guardplan/iec61010.h"

#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace profilerules;

namespace {
// Index of the first choice of a measure group, used by the defaults.
constexpr int Measure = 0;
// Index of the first protective-earth choice.
constexpr int AtOneAmp = 0;
} // namespace

Tiec61010::Tiec61010(QComboBox *selector, QRadioButton *standardLimits, QCheckBox *leak, QGroupBox *supply,
                     QGroupBox *leakBox, QLabel *pointToPointCaption, QCheckBox *pointToPoint, TRadioGroup *gnd,
                     TRadioGroup *line2, TRadioGroup *polarity, TRadioGroup *pe, TRadioGroup *ins,
                     TRadioGroup *load, TRadioGroup *line, QRadioButton *userLimits)
    : limits_{selector, standardLimits, userLimits}
    , leak_(leak)
    , supply_(supply)
    , leakBox_(leakBox)
    , pointToPointCaption_(pointToPointCaption)
    , pointToPoint_(pointToPoint)
    , ground_(gnd)
    , line2_(line2)
    , polarity_(polarity)
    , protectiveEarth_(pe)
    , insulation_(ins)
    , loadCurrent_(load)
    , lineVoltage_(line)
{
    requireControls(selector, standardLimits, leak, supply, leakBox, pointToPointCaption, pointToPoint, gnd, line2,
                    polarity, pe, ins, load, line, userLimits);
}

void Tiec61010::getSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    // Starts the record before any field is written, with the limit choice and IEC61010 as the
    // standard.
    startStore(*record, limits_, IEC61010);
    record->lineVoltage = storeMeasure(lineVoltage_);
    record->loadCurrent = storeMeasure(loadCurrent_);
    record->insulationLine = storeMeasure(insulation_);
    record->protectiveEarth = storeEarth3(protectiveEarth_);
    record->leakageCurrent = storeCheck(leak_);
    // Without leakage the dependent fields keep whatever startStore left in them.
    if (leak_->isChecked()) {
        record->polarity = storeIndex(polarity_);
        record->line2 = storeIndex(line2_);
        record->ground = storeIndex(ground_);
        record->pointToPoint = storeCheck(pointToPoint_);
    }
    // No model is passed and applied parts are off, because this page has no groups.
    finishStore(*record, nullptr, false);
}

void Tiec61010::setSafetyAuto(_SAFETY_AUTO *record)
{
    if (!record)
        return;
    limits_.show(*record, IEC61010);
    showMeasure(lineVoltage_, record->lineVoltage);
    showMeasure(loadCurrent_, record->loadCurrent);
    showMeasure1(insulation_, record->insulationLine);
    showEarth3(protectiveEarth_, record->protectiveEarth);
    showCheck(leak_, record->leakageCurrent);
    // Only the value 1 counts as leakage on. Any other value, 0 included, clears the dependents
    // below.
    if (record->leakageCurrent == 1) {
        showIndex(polarity_, record->polarity);
        showIndex(line2_, record->line2);
        showIndex(ground_, record->ground);
        showCheck(pointToPoint_, record->pointToPoint);
        return;
    }
    // Index -1 leaves a group with no choice. The groups stay enabled here, unlike in setDefaults.
    for (TRadioGroup *group : {polarity_, line2_, ground_})
        group->setItemIndex(-1);
    pointToPoint_->setChecked(false);
}

void Tiec61010::setDefaults()
{
    limits_.setDefaults(IEC61010);
    leak_->setChecked(false);
    lineVoltage_->setItemIndex(Measure);
    loadCurrent_->setItemIndex(Measure);
    insulation_->setItemIndex(Measure);
    protectiveEarth_->setItemIndex(AtOneAmp);
    // The defaults turn leakage off, so its dependents are emptied and disabled to match.
    for (TRadioGroup *group : {polarity_, line2_, ground_}) {
        group->setItemIndex(-1);
        group->setEnabled(false);
    }
    pointToPoint_->setChecked(false);
    // The list type is spelled out because a checkbox, a label and two group boxes cannot be
    // deduced as one element type.
    for (QWidget *control : std::initializer_list<QWidget *>{pointToPoint_, pointToPointCaption_, leakBox_, supply_})
        control->setEnabled(false);
}
