/*
 * Keeps an applied part's 7-character name and its group state, and shows them in the part's four
 * controls. Helpers map type codes to label text and turn a stored name into the upper-case text
 * its edit shows.
 */
#include "Plugins/Guardplan/TAppliedPart.h"

#include "Platform/AnsiText.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstring>
#include <stdexcept>

const char *appliedPartTypeText(std::uint8_t type)
{
    switch (type) {
    case aptNone: return "-";
    case aptB: return "B";
    case aptBF: return "BF";
    case aptCF: return "CF";
    case aptIsolated: return "Isolated";
    case aptNonIsolated: return "Non-Isolated";
    default: return nullptr;
    }
}

std::string shownName(const char (&name)[SafetyNameSize])
{
    std::string text = kv::writtenFieldText(name, SafetyNameSize - 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return kv::AnsiUpperCase(text);
}

void showName(QLineEdit &edit, const char (&name)[SafetyNameSize])
{
    // A byte never written cuts the written text short of the NUL-bounded length: 0xFF at position
    // 3 in a 7-byte name gives 3 < 7.
    const bool unwritten =
        kv::writtenFieldText(name, SafetyNameSize - 1).size() < strnlen(name, SafetyNameSize - 1);
    // Signals are blocked only for such names, so the edit's change handler cannot overwrite the
    // unwritten bytes; with a null object the blocker blocks nothing.
    const QSignalBlocker keepBytes(unwritten ? &edit : nullptr);
    edit.setText(kv::fromAnsi(shownName(name)));
}

TAppliedPart::TAppliedPart(QLineEdit *nameEdit, QLabel *statusLabel, QLabel *groupLabel, QLabel *typeLabel,
                           int number)
    : nameEdit(nameEdit)
    , statusLabel(statusLabel)
    , groupLabel(groupLabel)
    , typeLabel(typeLabel)
    , number(number)
{
    if (!nameEdit || !statusLabel || !groupLabel || !typeLabel)
        throw std::invalid_argument("TAppliedPart: a control is missing");
    // A new part starts with a name of 7 blanks and a NUL.
    std::memset(name, ' ', SafetyNameSize - 1);
    name[SafetyNameSize - 1] = 0;
    nameEdit->setMaxLength(SafetyNameSize - 1);
}

void TAppliedPart::setName(std::string_view text)
{
    // setName pads with NULs, not blanks; getName turns that padding back into blanks.
    std::memset(name, 0, SafetyNameSize);
    std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), SafetyNameSize - 1));
}

void TAppliedPart::getName(char (&out)[SafetyNameSize]) const
{
    std::memset(out, ' ', SafetyNameSize - 1);
    out[SafetyNameSize - 1] = 0;
    // A name of "ECG" followed by NULs comes out as "ECG" plus four blanks and a NUL.
    std::memcpy(out, name, strnlen(name, SafetyNameSize - 1));
}

void TAppliedPart::updateControls()
{
    showName(*nameEdit, name);
    QFont font = statusLabel->font();
    font.setBold(true);
    statusLabel->setFont(font);
    statusLabel->setAutoFillBackground(true);
    QPalette palette = statusLabel->palette();
    palette.setColor(QPalette::Window, enabled ? QColor(255, 0, 0) : QColor(0, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    statusLabel->setPalette(palette);
    statusLabel->setText(enabled ? "Enabled" : "Disabled");
    // A group of -1 shows "-"; any other value shows as its number.
    groupLabel->setText(group == -1 ? QString("-") : QString::number(group));
    // For a type code with no text, the label keeps its previous text.
    if (const char *text = appliedPartTypeText(type))
        typeLabel->setText(text);
}
