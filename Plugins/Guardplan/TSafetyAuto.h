#pragma once
// The controller behind one standard's page: it stores the page into a record, shows a record on the
// page and knows whether the page's settings allow applied parts. The nine profiles derive from it
// (Tiec60601 ... Tiec61010); the frame owns them and calls them through this interface. A controller
// keeps no record of its own: between showing and storing, the page's controls are the state.

#include "Plugins/Guardplan/SafetyAutoRecord.h"

class TSafetyAuto {
public:
    virtual ~TSafetyAuto() = default;
    // Fills the whole record from the page.
    virtual void getSafetyAuto(_SAFETY_AUTO *record) = 0;
    // Shows the record on the page; some profiles first correct group 1 in the record itself.
    virtual void setSafetyAuto(_SAFETY_AUTO *record) = 0;
    // Whether the page's settings allow applied parts.
    virtual bool appliedPartsEnabled() { return true; }
};
