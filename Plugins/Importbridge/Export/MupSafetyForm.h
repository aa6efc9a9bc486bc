#pragma once
// The safety section of a MUP record sheet. It follows the report generator's rules for filling the
// form (Plugins/Reportloom/SafetyForm.h) on a template of its own: the MUP form has a fifteen-line
// settings block with the line voltages and both insulation lines at their own columns, a
// three-line insulation block for the battery standards, and titles without the device ID.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/SafetyForm.h"
#include "Plugins/Reportloom/TestRecords.h"
#include "Plugins/Reportloom/TextTables.h"

namespace importbridge {

constexpr int MUP_FORM_LINES = 165;

// The MUP template: 15 blocks of 53-character lines, each in a 54-byte slot ending in NUL.
extern const char MUP_SAFETY_FORM[MUP_FORM_LINES][SAFETY_FORM_WIDTH + 1];
// Where its blocks start; the settings block starts at 0 and the battery insulation block at
// MUP_BATTERY_INSULATION.
constexpr int MUP_BATTERY_INSULATION = 15;
extern const SafetyFormLayout MUP_SAFETY_LAYOUT;

// Fills the work area for one test type (0 settings, 1 protective earth, 2 earth, touch and device
// leakage, 3 point-to-point leakage, 4-8 patient leakage of groups 1-5, 9-18 auxiliary leakage of
// parts 1-10); 1 when the form holds that type's text, 0 when the record has no such test.
int generate_safety_form(const TEST_REC &record, unsigned type, SafetyWorkArea &work);

// Appends every type the record holds: each non-empty form line (53 characters) and then an empty
// line.
void generateSafety(const TEST_REC &record, ReportLines &lines);

} // namespace importbridge
