/*
 * Holds one applied-part group's name, enabled state, part count, part limit and type, binds them
 * to the group's six controls, and converts them to and from a record's group entry. toRecord
 * writes the enabled flag, the count, the blank-padded name and a record type code. fromRecord
 * reads back the name, the enabled flag and the type, but not the count. updateControls redraws
 * the controls from the held state, and reset returns the group to an empty one.
 */
#include "Plugins/Guardplan/TAppliedPartGroup.h"


#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>
#include <stdexcept>

TAppliedPartGroup::TAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox,
                                     QLineEdit *nameEdit, QComboBox *countBox, QLabel *nameCaption,
                                     QLabel *countCaption)
{
    std::memset(name_, ' ', SafetyNameSize - 1);
    name_[SafetyNameSize - 1] = 0;
    // assign throws std::invalid_argument on a null control, so construction fails the same way.
    TAppliedPartGroup::assign(index, partLimit, groupBox, checkBox, nameEdit, countBox, nameCaption, countCaption);
}

TAppliedPartGroup::~TAppliedPartGroup() = default;

void TAppliedPartGroup::assign(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox,
                               QLineEdit *nameEdit, QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption)
{
    if (!groupBox || !checkBox || !nameEdit || !countBox || !nameCaption || !countCaption)
        throw std::invalid_argument("TAppliedPartGroup: a control is missing");
    groupBox_ = groupBox;
    checkBox_ = checkBox;
    nameEdit_ = nameEdit;
    countBox_ = countBox;
    nameCaption_ = nameCaption;
    countCaption_ = countCaption;
    index_ = index;
    setMaxParts(partLimit);
    checkBox_->setProperty("Tag", index);
    nameEdit_->setProperty("Tag", index);
    countBox_->setProperty("Tag", index);
    nameEdit_->setMaxLength(SafetyNameSize - 1);
}

void TAppliedPartGroup::check()
{
    checkBox_->setChecked(true);
    enabled_ = true;
}

void TAppliedPartGroup::uncheck()
{
    checkBox_->setChecked(false);
    enabled_ = false;
}

void TAppliedPartGroup::setMaxParts(int limit)
{
    partLimit_ = limit;
}

bool TAppliedPartGroup::setPartCount(int count)
{
    // A limit of 0 refuses any count and keeps the old one; otherwise the count is clamped, so
    // with a limit of 4 a count of 6 becomes 4 and -2 becomes 0.
    if (partLimit_ == 0)
        return false;
    partCount_ = std::clamp(count, 0, partLimit_);
    return true;
}

void TAppliedPartGroup::setType(std::uint8_t type)
{
    type_ = type;
}

void TAppliedPartGroup::setName(std::string_view text)
{
    std::memset(name_, 0, SafetyNameSize);
    std::memcpy(name_, text.data(), std::min<std::size_t>(text.size(), SafetyNameSize - 1));
}

void TAppliedPartGroup::getName(char (&out)[SafetyNameSize]) const
{
    std::memset(out, ' ', SafetyNameSize - 1);
    out[SafetyNameSize - 1] = 0;
    std::memcpy(out, name_, strnlen(name_, SafetyNameSize - 1));
}

void TAppliedPartGroup::toRecord(_SAFETY_AUTO_GROUP &entry) const
{
    entry.enabled = enabled_ ? 1 : 0;
    entry.partCount = static_cast<std::uint16_t>(partCount_);
    // The first and last part fields are zeroed only for an empty group; otherwise they keep
    // whatever the entry already held.
    if (partCount_ == 0) {
        entry.firstPart = 0;
        entry.lastPart = 0;
    }
    getName(entry.name);
    // The record has three type codes: BF and Isolated become 1, CF becomes 2, and B, None and
    // Non-Isolated become 0.
    switch (type_) {
    case aptBF:
    case aptIsolated: entry.type = 1; break;
    case aptCF: entry.type = 2; break;
    default: entry.type = 0; break;
    }
}

void TAppliedPartGroup::fromRecord(const _SAFETY_AUTO_GROUP &entry)
{
    setName(std::string_view(entry.name, strnlen(entry.name, SafetyNameSize - 1)));
    enabled_ = entry.enabled != 0;
    // Code 1 reads back as BF and code 2 as CF; any other code reads back as B. A group stored as
    // Isolated therefore returns as BF.
    type_ = entry.type == 1 ? aptBF : entry.type == 2 ? aptCF : aptB;
}

void TAppliedPartGroup::reset()
{
    // reset restores the full limit of ten-part capacity, blank name, no parts and unchecked
    // state, then redraws; the type is left as it was.
    setMaxParts(SafetyAppliedPartCount);
    std::memset(name_, ' ', SafetyNameSize - 1);
    name_[SafetyNameSize - 1] = 0;
    partCount_ = 0;
    enabled_ = false;
    updateControls();
}

void TAppliedPartGroup::updateControls()
{
    showName(*nameEdit_, name_);
    checkBox_->setChecked(enabled_);
    // Refilling the count box is the model's own redraw, not a user's choice of a count.
    const QSignalBlocker blocker(countBox_);
    countBox_->clear();
    // Items run from 0 to the limit, so an item's index equals its count: a limit of 3 gives "0"
    // to "3", and a count of 2 selects "2".
    for (int n = 0; n <= partLimit_; ++n)
        countBox_->addItem(QString::number(n));
    countBox_->setCurrentIndex(partCount_);
}
