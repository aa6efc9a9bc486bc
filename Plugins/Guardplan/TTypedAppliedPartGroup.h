#pragma once
// Groups whose type the user picks with radio buttons: "B", "BF", "CF" on the IEC 60601, VDE 0751,
// IEC 62353 and IEC 601-battery pages, "BF", "CF" on the VDE-battery and IEC 353-battery pages. The
// first group of such a page always keeps at least one part. The two AAMI pages give their groups
// fixed types ("Isolated", "Non-isolated") and use the base group as it is.

#include "Plugins/Guardplan/TAppliedPartGroup.h"

#include <utility>
#include <vector>

class QRadioButton;

class TTypedAppliedPartGroup : public TAppliedPartGroup {
public:
    // typeButtons: the page's buttons with the type code each stands for, first one the fallback.
    TTypedAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox, QLineEdit *nameEdit,
                           QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption,
                           std::vector<std::pair<QRadioButton *, std::uint8_t>> typeButtons);

    // Group 1 never drops below one part: a count of 0 or less stores 1 and returns false.
    bool setPartCount(int count) override;
    void setType(std::uint8_t type) override;
    // The base redraw, then the button of the type; a type the page does not offer becomes none
    // with the first button ticked.
    void updateControls() override;
    // The type of the ticked button (0 when none is), stored as the group's type.
    std::uint8_t readType();

    QRadioButton *typeButton(std::uint8_t type) const;

private:
    std::vector<std::pair<QRadioButton *, std::uint8_t>> typeButtons_;
};

// The groups of the B/BF/CF pages take their buttons "B", "BF", "CF" in this order.
class TBTypeAppliedPartGroup : public TTypedAppliedPartGroup {
public:
    TBTypeAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox, QLineEdit *nameEdit,
                           QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption, QRadioButton *typeB,
                           QRadioButton *typeBF, QRadioButton *typeCF)
        : TTypedAppliedPartGroup(index, partLimit, groupBox, checkBox, nameEdit, countBox, nameCaption, countCaption,
                                 {{typeB, aptB}, {typeBF, aptBF}, {typeCF, aptCF}})
    {
    }
};

// The groups of the BF/CF pages take their buttons "BF", "CF" in this order.
class TBFTypeAppliedPartGroup : public TTypedAppliedPartGroup {
public:
    TBFTypeAppliedPartGroup(int index, int partLimit, QGroupBox *groupBox, QCheckBox *checkBox, QLineEdit *nameEdit,
                            QComboBox *countBox, QLabel *nameCaption, QLabel *countCaption, QRadioButton *typeBF,
                            QRadioButton *typeCF)
        : TTypedAppliedPartGroup(index, partLimit, groupBox, checkBox, nameEdit, countBox, nameCaption, countCaption,
                                 {{typeBF, aptBF}, {typeCF, aptCF}})
    {
    }
};

class TIEC60601APG : public TBTypeAppliedPartGroup { using TBTypeAppliedPartGroup::TBTypeAppliedPartGroup; };
class TVDE0751APG : public TBTypeAppliedPartGroup { using TBTypeAppliedPartGroup::TBTypeAppliedPartGroup; };
class TTR62353APG : public TBTypeAppliedPartGroup { using TBTypeAppliedPartGroup::TBTypeAppliedPartGroup; };
class TIEC601BATAPG : public TBTypeAppliedPartGroup { using TBTypeAppliedPartGroup::TBTypeAppliedPartGroup; };
class TVDEBATAPG : public TBFTypeAppliedPartGroup { using TBFTypeAppliedPartGroup::TBFTypeAppliedPartGroup; };
class TTR353BATAPG : public TBFTypeAppliedPartGroup { using TBFTypeAppliedPartGroup::TBFTypeAppliedPartGroup; };

// The AAMI pages' groups: fixed types, shown as captions on the page.
class TAAMIES1APG : public TAppliedPartGroup { using TAppliedPartGroup::TAppliedPartGroup; };
class TAAMIBATAPG : public TAppliedPartGroup { using TAppliedPartGroup::TAppliedPartGroup; };
