#pragma once
// The one-line box of one safety limit: it knows its table, its entry of that table and its unit,
// converts between the text it shows and the number the table stores, remembers the default value
// and the text of the last save, turns its text green while it differs from the default, names the
// default in its hint, and keeps the focus while its text is not a valid limit.

#include "Components/Limitkit/LimitTable.h"

#include <QColor>
#include <QLineEdit>
#include <string>

class TSafetyLimitsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TSafetyLimitsEdit(QWidget *owner = nullptr);
    ~TSafetyLimitsEdit() override;

    static constexpr QColor DifferentColor{0, 128, 0};

    void init(TLimitTableType table, TLimitType index, TUnitType unit);
    void setTableType(TLimitTableType table) { tableType_ = table; }
    TLimitTableType getTableType() const { return tableType_; }
    void setLimitType(TLimitType index) { limitType_ = index; }
    TLimitType getLimitType() const { return limitType_; }
    void setUnitType(TUnitType unit) { unitType_ = unit; }
    TUnitType getUnitType() const { return unitType_; }

    int toInt(const std::string &text) const;
    std::string toStr(unsigned value) const;
    // The entry at the box's index; 0 when the index lies beyond the table.
    unsigned fromTable(const L_TABLE *table) const;
    // Writes the low 16 bits of value at the box's index; nothing when the index lies beyond it.
    void toTable(unsigned value, L_TABLE *table) const;

    // The default text and the hint from the default table.
    void setDefault(const L_TABLE *defaults);
    std::string getDefault() const { return defaultText_; }
    // Shows the table's entry; what revert() restores stays as it was.
    void setText(const L_TABLE *table);
    using QLineEdit::setText;
    // Remembers the text for revert() and writes its number into the table.
    void save(L_TABLE *table);
    void revert();
    std::string savedText() const { return savedText_; }
    // Green while the text differs from the default text, the window text colour while it is equal.
    void compareDefault();
    // True for a valid text; otherwise shows why in a box and gives false. The lower bound is 0.
    bool checkTextBox(const int &low, const int &high);
    // The box's text as the system's single-byte text.
    std::string text8() const;

signals:
    // The box was left with a valid text.
    void OnExit();

protected:
    // Validates the text when the focus moves to another control; a refused text keeps the focus.
    void DoExit();
    void Change();
    void focusOutEvent(QFocusEvent *event) override;

private:
    TLimitTableType tableType_ = 0;
    TLimitType limitType_ = 0;
    TUnitType unitType_ = utMicroamp;
    std::string defaultText_;
    std::string savedText_;
    QColor windowText_;
};
