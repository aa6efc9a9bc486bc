/*
 * Wraps a QButtonGroup whose button ids are the item positions. index_ mirrors the checked id and
 * changes only in buttonToggled or in the clearing branch of setItemIndex.
 */
#include "Plugins/Guardplan/TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent, int columns)
    : QGroupBox(caption, parent)
    , group_(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        // Row by row: with 5 items in 2 columns, item 3 goes to row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, &TRadioGroup::buttonToggled);
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        // Clearing when nothing is chosen does nothing.
        if (index_ < 0)
            return;
        // An exclusive group never lets its last button go: lift the rule for the moment it takes.
        const int previous = index_;
        index_ = -1;
        group_->setExclusive(false);
        buttons_[static_cast<std::size_t>(previous)]->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    // Checking the button that is already checked emits no toggle, so choosing the current item
    // again does not emit click().
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

void TRadioGroup::buttonToggled(int id, bool checked)
{
    // The unchecked half of a switch is ignored; only the newly checked button updates index_ and
    // emits click().
    if (!checked || id == index_)
        return;
    index_ = id;
    emit click();
}
