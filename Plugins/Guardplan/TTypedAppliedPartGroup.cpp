/*
 * Implements applied-part groups whose type is picked with radio buttons, each button paired with
 * a type code. updateControls pushes the stored type to its button after the base redraw, and
 * readType pulls the type back from whichever button is ticked. setPartCount keeps the group at
 * index 0 from going empty. The button list is checked once at construction and then used without
 * further null checks.
 */
#include "Plugins/Guardplan/TTypedAppliedPartGroup.h"

#include <QRadioButton>
#include <stdexcept>

TTypedAppliedPartGroup::TTypedAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox,
                                               QLineEdit *nameEdit, QComboBox *countBox, QLabel *nameCaption,
                                               QLabel *countCaption,
                                               std::vector<std::pair<QRadioButton *, std::uint8_t>> typeButtons)
    : TAppliedPartGroup(index, partLimit, groupBox, checkBox, nameEdit, countBox, nameCaption, countCaption)
    , typeButtons_(std::move(typeButtons))
{
    // A null button throws std::invalid_argument here, so the later loops can dereference buttons
    // directly.
    for (const auto &[button, type] : typeButtons_)
        if (!button)
            throw std::invalid_argument("TTypedAppliedPartGroup: a type button is missing");
}

bool TTypedAppliedPartGroup::setPartCount(int count)
{
    // Only index 0 is clamped: a count of 0 stores 1 and returns false without reaching the base;
    // other groups use the base rules.
    if (index_ == 0 && count <= 0) {
        partCount_ = 1;
        return false;
    }
    return TAppliedPartGroup::setPartCount(count);
}

void TTypedAppliedPartGroup::setType(std::uint8_t type)
{
    type_ = type;
}

void TTypedAppliedPartGroup::updateControls()
{
    TAppliedPartGroup::updateControls();
    // A type with no button on this page, such as aptB on a BF/CF page, falls through to the reset
    // below.
    if (QRadioButton *button = typeButton(type_)) {
        button->setChecked(true);
        return;
    }
    // The stored type becomes aptNone while the first button shows ticked, so the next readType
    // returns that button's code.
    type_ = aptNone;
    typeButtons_.front().first->setChecked(true);
}

std::uint8_t TTypedAppliedPartGroup::readType()
{
    // Cleared first so that with no button ticked the result is aptNone; the first ticked button
    // in list order wins.
    type_ = aptNone;
    for (const auto &[button, type] : typeButtons_) {
        if (button->isChecked()) {
            type_ = type;
            break;
        }
    }
    return type_;
}

QRadioButton *TTypedAppliedPartGroup::typeButton(std::uint8_t type) const
{
    for (const auto &[button, code] : typeButtons_)
        if (code == type)
            return button;
    return nullptr;
}
