/*
 * Keeps the applied-parts model consistent. Lookups by index return null outside the lists.
 * assignParts renumbers the parts from the groups' counts, and updateMaxParts limits each group to
 * what the others leave of the total.
 */
#include "Plugins/Guardplan/apgGUI.h"

TAppliedPartGroup *apgGUI::groupAt(int index) const
{
    return index >= 0 && index < groupCount() ? groups_[static_cast<std::size_t>(index)].get() : nullptr;
}

TAppliedPart *apgGUI::partAt(int index) const
{
    return index >= 0 && index < partCount() ? parts_[static_cast<std::size_t>(index)].get() : nullptr;
}

void apgGUI::assignParts()
{
    for (const auto &part : parts_) {
        // Every part is cleared first, so parts beyond the groups' combined count end up in no
        // group.
        part->group = -1;
        part->enabled = false;
        part->type = aptNone;
    }
    int next = 0;
    for (const auto &group : groups_) {
        const int count = group->getPartCount();
        // With counts 2 and 3, parts 0-1 go to group 1 and parts 2-4 to group 2. Group numbers are
        // the group index plus one.
        for (int i = 0; i < count && next + i < partCount(); ++i) {
            TAppliedPart &part = *parts_[static_cast<std::size_t>(next + i)];
            part.type = group->getType();
            part.group = group->getIndex() + 1;
            part.enabled = group->isEnabled();
        }
        next += count;
    }
}

void apgGUI::updateMaxParts()
{
    int claimed = 0;
    for (const auto &group : groups_)
        claimed += group->getPartCount();
    for (const auto &group : groups_) {
        const int own = group->getPartCount();
        // With a total of 10 and counts 2 and 3, claimed is 5, so the limits become 7 and 8. When
        // the counts already exceed the total, each group is held at its own count.
        group->setMaxParts(claimed > totalParts_ ? own : own + (totalParts_ - claimed));
    }
}

void apgGUI::updateControls()
{
    for (const auto &group : groups_)
        group->updateControls();
    for (const auto &part : parts_)
        part->updateControls();
}
