#pragma once
// The applied-parts model of one page: its groups in page order, its ten parts and the total number
// of parts the groups may share (10). It keeps the parts numbered consecutively through the groups,
// switched-off groups included, and the groups' limits such that they never claim more than the
// total together. It owns its groups and parts.

#include "Plugins/Guardplan/TAppliedPart.h"
#include "Plugins/Guardplan/TAppliedPartGroup.h"

#include <memory>
#include <vector>

class apgGUI {
public:
    apgGUI() = default;
    apgGUI(const apgGUI &) = delete;
    apgGUI &operator=(const apgGUI &) = delete;

    void addGroup(std::unique_ptr<TAppliedPartGroup> group) { groups_.push_back(std::move(group)); }
    void addPart(std::unique_ptr<TAppliedPart> part) { parts_.push_back(std::move(part)); }
    int groupCount() const { return static_cast<int>(groups_.size()); }
    int partCount() const { return static_cast<int>(parts_.size()); }
    TAppliedPartGroup &group(int index) const { return *groups_.at(static_cast<std::size_t>(index)); }
    TAppliedPart &part(int index) const { return *parts_.at(static_cast<std::size_t>(index)); }
    // The group of a handler's sender tag, null when the tag is no group's index.
    TAppliedPartGroup *groupAt(int index) const;
    TAppliedPart *partAt(int index) const;

    int totalParts() const { return totalParts_; }
    void setTotalParts(int total) { totalParts_ = total; }

    // Hands the parts to the groups in order: each group with parts gives the next ones (never past
    // the tenth) its number, type and switch; every other part belongs to no group.
    void assignParts();
    // Each group may take its own count plus what no group has claimed yet.
    void updateMaxParts();
    // Redraws every group, then every part.
    void updateControls();

private:
    std::vector<std::unique_ptr<TAppliedPartGroup>> groups_;
    std::vector<std::unique_ptr<TAppliedPart>> parts_;
    int totalParts_ = SafetyAppliedPartCount;
};

// The page models; they differ only in the groups the frame gives them.
class TIEC60601GUI : public apgGUI {};
class TAAMIES1GUI : public apgGUI {};
class TVDE0751GUI : public apgGUI {};
class TTR62353GUI : public apgGUI {};
class TIEC601BATGUI : public apgGUI {};
class TAAMIBATGUI : public apgGUI {};
class TVDEBATGUI : public apgGUI {};
class TTR353BATGUI : public apgGUI {};
