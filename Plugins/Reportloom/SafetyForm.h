#pragma once
// The safety section of a test report, filled in on the 163-line safety form block by block.
//
// A block of template lines is copied into a 23-line work area, values, limits, verdicts and
// condition texts are written at fixed columns, the lines that do not apply are erased (first byte
// 0), and the lines left are the section's text. Nineteen sections in order: 0 settings and mains,
// 1 protective earth, 2 earth leakage and touch current / device leakage / enclosure leakage,
// 3 point-to-point leakage, 4-8 patient leakage of groups 1-5, 9-18 auxiliary leakage of parts
// 1-10. The functions that copy template lines take the template from their caller, so that a
// plug-in with a form of its own fills it by the same rules.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <array>
#include <cstdint>

constexpr int SAFETY_WORK_LINES = 23;
using SafetyWorkLine = std::array<char, 54>;
using SafetyWorkArea = std::array<SafetyWorkLine, SAFETY_WORK_LINES>;
// The template: consecutive lines of 53 characters and a NUL (TESTREC_SAFETY_FORM).
using SafetyFormTemplate = const char (*)[54];

constexpr unsigned NO_PART_ASSIGNMENT = 0x7FFF;

// Appends the shown sections of the record's safety test, each followed by an empty line.
void generateSafety(const TEST_REC &record, ReportLines &lines);

// Fills the work area for one section from the template; 1 when the section is shown, else 0.
int generate_safety_form(const TEST_REC &record, unsigned section, SafetyWorkArea &work, SafetyFormTemplate form,
                         int formLines);
void erase_form_lines(SafetyWorkArea &work, unsigned from);
// The part number in two digits at column 1 and a blank at column 3, when it is not 0.
void fill_in_part_no(SafetyWorkArea &work, unsigned line, unsigned partNo);
// kind 0 earth leakage, 1 touch current, 2 device leakage, 3 patient leakage (flags = the info
// word's high byte), 4 auxiliary leakage (flags = the limit word, bit 15 the switch).
void fill_in_lkg_conditions(const TEST_REC &record, unsigned kind, unsigned flags, unsigned line, SafetyWorkArea &work);
// kind 0-2: rms, dc, limit; 3: value, limit; 4: value, limit in bits 0-14; 5: value, limit.
void fill_in_lkg_values(unsigned kind, const std::uint16_t *words, unsigned line, SafetyWorkArea &work);
void fill_in_iec610_leakages(const TEST_REC &record, bool pointToPoint, SafetyWorkArea &work, SafetyFormTemplate form,
                             int formLines);
// The first group (0..4) with parts whose first..last range holds the part; NO_PART_ASSIGNMENT when none.
unsigned find_part_assignment(const TEST_REC &record, unsigned part);
