#pragma once
// A captioned box of radio buttons with one chosen item, or none.
//
// itemIndex() is the chosen item, -1 when none is chosen. Choosing an item, by the user or by
// setItemIndex(), emits click(); clearing the choice (setItemIndex(-1)) emits nothing. The pages'
// handlers rely on both: a program that ticks "Leakage Current " or picks a protocol gets the same
// consistent page as a user who does.

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    // The items are laid out in `columns` columns, filled row by row.
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent, int columns = 1);

    int itemIndex() const { return index_; }
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton *button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

signals:
    void click();

private:
    void buttonToggled(int id, bool checked);

    QButtonGroup *group_;
    std::vector<QRadioButton *> buttons_;
    int index_ = -1;
};
