#pragma once
// The common frame of the eight controllers with applied parts: storing the page into a record,
// showing a record on the page and the page's defaults, around the profile's Setup controls. A
// controller gives its standard, its group types, whether showing corrects group 1 in the record, and
// its Setup controls; IEC 61010, without applied parts, has a controller of its own.

#include "Plugins/Guardplan/ProfileRules.h"
#include "Plugins/Guardplan/SetupControls.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/apgGUI.h"

struct ProfileTraits {
    TSafetyStandardType standard;
    std::uint8_t firstType;  // group 1's type in the defaults
    std::uint8_t otherType;  // the other groups' type in the defaults
    std::uint8_t (*typeOf)(int group, std::uint16_t type); // a record's group type as a type code
    bool correctsGroupOne;   // showing switches group 1 on with a part, in the record too
};

template <typename Setup> class TProfileController : public TSafetyAuto {
public:
    void getSafetyAuto(_SAFETY_AUTO *record) override
    {
        if (!record)
            return;
        profilerules::startStore(*record, limits_, traits_.standard);
        setup_.store(*record);
        profilerules::finishStore(*record, model_, appliedPartsEnabled());
    }

    void setSafetyAuto(_SAFETY_AUTO *record) override
    {
        if (!record)
            return;
        if (traits_.correctsGroupOne)
            profilerules::correctFirstGroup(*record);
        limits_.show(*record, traits_.standard);
        setup_.show(*record);
        // The first showing after the plug-in is loaded leaves the redraw to the frame.
        const bool refresh = !firstShowing_;
        firstShowing_ = false;
        profilerules::showAppliedParts(*record, *model_, traits_.typeOf, refresh);
    }

    bool appliedPartsEnabled() override { return setup_.appliedPartsEnabled(); }

    void setDefaults()
    {
        limits_.setDefaults(traits_.standard);
        setup_.setDefaults();
        profilerules::defaultAppliedParts(*model_, traits_.firstType, traits_.otherType);
    }

protected:
    // firstShowing: the profile's own flag, set until its first showing.
    TProfileController(const ProfileTraits &traits, bool &firstShowing, profilerules::LimitControls limits,
                       Setup setup, apgGUI *model)
        : traits_(traits), firstShowing_(firstShowing), limits_(limits), setup_(setup), model_(model)
    {
    }

private:
    const ProfileTraits &traits_;
    bool &firstShowing_;
    profilerules::LimitControls limits_;
    Setup setup_;
    apgGUI *model_;
};
