#include "Components/Limitkit/TSafetyLimitsEdit.h"

#include "Components/Limitkit/LimitText.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"

#include <QFocusEvent>
#include <QPalette>

TSafetyLimitsEdit::TSafetyLimitsEdit(QWidget *owner) : QLineEdit(owner)
{
    windowText_ = palette().color(QPalette::Text);
    connect(this, &QLineEdit::textChanged, this, &TSafetyLimitsEdit::Change);
}

TSafetyLimitsEdit::~TSafetyLimitsEdit() = default;

void TSafetyLimitsEdit::init(TLimitTableType table, TLimitType index, TUnitType unit)
{
    tableType_ = table;
    limitType_ = index;
    unitType_ = unit;
}

int TSafetyLimitsEdit::toInt(const std::string &text) const
{
    return limitkit::toInt(text, unitType_);
}

std::string TSafetyLimitsEdit::toStr(unsigned value) const
{
    return limitkit::toStr(value, unitType_);
}

unsigned TSafetyLimitsEdit::fromTable(const L_TABLE *table) const
{
    if (!table || limitType_ >= L_TABLE::EntryCount)
        return 0;
    return table->entry[limitType_];
}

void TSafetyLimitsEdit::toTable(unsigned value, L_TABLE *table) const
{
    if (!table || limitType_ >= L_TABLE::EntryCount)
        return;
    table->entry[limitType_] = static_cast<std::uint16_t>(value & 0xFFFF);
}

void TSafetyLimitsEdit::setDefault(const L_TABLE *defaults)
{
    defaultText_ = toStr(fromTable(defaults));
    std::string hint = "Default: " + defaultText_;
    switch (unitType_) {
    case utMegohm:
        hint += " Megohm";
        break;
    case utMilliohm:
        hint += " milliohm";
        break;
    case utMicroamp:
        hint += " uA";
        break;
    default:
        break;
    }
    setToolTip(kv::fromAnsi(hint));
    compareDefault();
}

void TSafetyLimitsEdit::setText(const L_TABLE *table)
{
    QLineEdit::setText(kv::fromAnsi(toStr(fromTable(table))));
}

void TSafetyLimitsEdit::save(L_TABLE *table)
{
    savedText_ = text8();
    toTable(static_cast<unsigned>(toInt(savedText_)), table);
}

void TSafetyLimitsEdit::revert()
{
    QLineEdit::setText(kv::fromAnsi(savedText_));
}

void TSafetyLimitsEdit::compareDefault()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, text8() != defaultText_ ? DifferentColor : windowText_);
    setPalette(colours);
}

bool TSafetyLimitsEdit::checkTextBox(const int &, const int &high)
{
    const std::optional<std::string> refusal = limitkit::checkText(text8(), unitType_, high);
    if (!refusal)
        return true;
    kv::messageBox(*refusal, "Invalid data entered", kv::MB_OK | kv::MB_ICONEXCLAMATION);
    return false;
}

std::string TSafetyLimitsEdit::text8() const
{
    return kv::toAnsi(text());
}

void TSafetyLimitsEdit::DoExit()
{
    const int low = 0;
    const int high = limitkit::upperBound(unitType_);
    if (checkTextBox(low, high)) {
        const std::string typed = text8();
        if (unitType_ == utMegohm && typed.find('.') == std::string::npos) {
            // Whole megohms get their decimal; blanks around them would make the result unreadable.
            const int value = limitkit::toInt(typed, unitType_);
            QLineEdit::setText(kv::fromAnsi(std::to_string(value / 10) + ".0"));
        }
        emit OnExit();
        return;
    }
    // Taken back with a reason of its own, so that the box it comes from does not check itself in
    // turn: two refused boxes would otherwise pass the focus back and forth for ever.
    if (isEnabled() && isVisible())
        setFocus(Qt::NoFocusReason);
}

void TSafetyLimitsEdit::Change()
{
    compareDefault();
}

void TSafetyLimitsEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving for another control of the window is leaving the box; a pop-up menu, another window
    // (the box that refuses the text among them) or the window going to the background is not.
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::NoFocusReason:
        return;
    default:
        break;
    }
    DoExit();
}
