#pragma once
// One applied part (AP1 to AP10) of an "Applied Parts" page: its name and the state its group gives
// it, with the four controls that show them. The page model (apgGUI) owns the parts and sets group,
// enabled and type; the part shows them in its labels.

#include "Plugins/Guardplan/SafetyAutoRecord.h"

#include <cstdint>
#include <string_view>

class QLabel;
class QLineEdit;

// Applied part type codes of groups and parts, and the texts a part's type label shows.
enum TAppliedPartType : std::uint8_t {
    aptNone = 0,
    aptB = 1,
    aptBF = 2,
    aptCF = 4,
    aptIsolated = 5,
    aptNonIsolated = 6,
};
// "-", "B", "BF", "CF", "Isolated", "Non-Isolated"; null for any other code.
const char *appliedPartTypeText(std::uint8_t type);

class TAppliedPart {
public:
    // Binds the controls; the name edit takes at most 7 characters. A null control is refused with
    // std::invalid_argument.
    TAppliedPart(QLineEdit *nameEdit, QLabel *statusLabel, QLabel *groupLabel, QLabel *typeLabel, int number);

    // Up to 7 characters; the rest of the name is cleared.
    void setName(std::string_view text);
    // 7 characters: the name's characters up to its first NUL over 7 blanks, then a NUL.
    void getName(char (&out)[SafetyNameSize]) const;
    // Name edit, status ("Enabled" on red, "Disabled" on black), group ("-" or the number) and type.
    void updateControls();

    QLineEdit *nameEdit;
    QLabel *statusLabel;
    QLabel *groupLabel;
    QLabel *typeLabel;
    char name[SafetyNameSize];
    bool enabled = false;
    int group = -1;        // 1-based number of the owning group, -1 for none
    int number;            // 1..10
    std::uint8_t type = aptNone;
};

// The name as an edit shows it: bytes up to the first NUL (at most 7) and before the first byte never
// written (0xFF), trailing blanks removed, in upper case.
std::string shownName(const char (&name)[SafetyNameSize]);
// Shows the name in its edit. The edit's change stores what it shows back into the name, in upper
// case; a name with bytes never written keeps them instead, as the record keeps what nobody typed.
void showName(QLineEdit &edit, const char (&name)[SafetyNameSize]);
