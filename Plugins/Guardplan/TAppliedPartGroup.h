#pragma once
// One applied part group (Group 1 to Group 5) of a page: its name, whether it is switched on, how
// many applied parts it takes, how many it may take now and its type, with the controls that show
// them. The page model (apgGUI) numbers the parts through the groups and keeps the limits.
//
// The operations are virtual in this order, so that the pages' subclasses (type buttons, the fixed
// AAMI types) change only what differs. The check box, the name edit and the count box carry the
// group's index as their "Tag" property, by which the page handlers find the group.

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/TAppliedPart.h"

#include <cstdint>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TAppliedPartGroup {
public:
    // Stores the controls like assign(), with no parts, type none, switched off and a blank name. A
    // null control is refused with std::invalid_argument.
    TAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox, QLineEdit *nameEdit,
                      QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption);
    virtual ~TAppliedPartGroup();

    TAppliedPartGroup(const TAppliedPartGroup &) = delete;
    TAppliedPartGroup &operator=(const TAppliedPartGroup &) = delete;

    virtual void assign(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox, QLineEdit *nameEdit,
                        QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption);
    virtual void check();   // ticks the box and switches the group on
    virtual void uncheck(); // unticks the box and switches the group off
    virtual void setMaxParts(int limit);
    // With a limit of 0 keeps the count and returns false; else stores the count within 0..limit.
    virtual bool setPartCount(int count);
    virtual void setType(std::uint8_t type);
    virtual void setName(std::string_view text);
    virtual void getName(char (&out)[SafetyNameSize]) const;
    // enabled, partCount, name and type of the entry; firstPart and lastPart only when there are no
    // parts (the controller numbers the parts).
    virtual void toRecord(_SAFETY_AUTO_GROUP &entry) const;
    virtual void fromRecord(const _SAFETY_AUTO_GROUP &entry);
    virtual void reset();
    virtual void updateControls();
    virtual bool isEnabled() const { return enabled_; }
    virtual std::uint8_t getType() const { return type_; }
    virtual int getIndex() const { return index_; }
    virtual int getMaxParts() const { return partLimit_; }
    virtual int getPartCount() const { return partCount_; }

    // The group is switched on or off without touching its box; updateControls shows it.
    void markEnabled(bool enabled) { enabled_ = enabled; }

    QCheckBox *checkBox() const { return checkBox_; }
    QLineEdit *nameEdit() const { return nameEdit_; }
    QComboBox *countBox() const { return countBox_; }
    QGroupBox *groupBox() const { return groupBox_; }

protected:
    QGroupBox *groupBox_ = nullptr;
    QCheckBox *checkBox_ = nullptr;
    QLineEdit *nameEdit_ = nullptr;
    QComboBox *countBox_ = nullptr;
    QLabel *nameCaption_ = nullptr;
    QLabel *countCaption_ = nullptr;
    std::uint8_t type_ = aptNone;
    char name_[SafetyNameSize];
    bool enabled_ = false;
    int index_ = 0;
    int partCount_ = 0;
    int partLimit_ = 0;
};
