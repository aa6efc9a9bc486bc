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
#include <string>

constexpr int SAFETY_WORK_LINES = 23;
using SafetyWorkLine = std::array<char, 54>;
using SafetyWorkArea = std::array<SafetyWorkLine, SAFETY_WORK_LINES>;
// The template: consecutive lines of 53 characters and a NUL (TESTREC_SAFETY_FORM).
using SafetyFormTemplate = const char (*)[54];

constexpr unsigned NO_PART_ASSIGNMENT = 0x7FFF;

// Where the blocks of a safety form template start. Forms differ in their settings block and in
// where their blocks lie; the rows of sections 1 to 18 sit at the same columns on every form.
struct SafetyFormLayout {
    SafetyFormTemplate form;
    int formLines;
    int protectiveEarth;      // 16 lines
    int earthTouch;           // 15
    int riskTitles;           // 2
    int deviceDirect;         // 4
    int deviceAlternative;    // 3
    int enclosure;            // 17
    int pointToPointTitles;   // 2
    int patientIec;           // 23
    int patientBattery;       // 11
    int patientDirect;        // 15
    int patientAlternative;   // 9
    int auxiliaryIec;         // 19
    int auxiliaryOther;       // 11
    bool deviceIdInTitles;    // the patient and auxiliary titles carry the device ID at column 23
};

// The report's form, TESTREC_SAFETY_FORM.
extern const SafetyFormLayout REPORT_SAFETY_LAYOUT;

// Sections 1 to 18 on the form of the layout; 1 when the section is shown, else 0. The caller has
// erased the work area. Section 0, the settings, is each form's own.
int fill_safety_section(const TEST_REC &record, unsigned section, SafetyWorkArea &work, const SafetyFormLayout &layout);

// Appends the shown sections of the record's safety test, each followed by an empty line.
void generateSafety(const TEST_REC &record, ReportLines &lines);
// The same on any form: fill fills the work area for one section (0..18), 1 when it is shown.
using SafetySectionFiller = int (*)(const TEST_REC &record, unsigned section, SafetyWorkArea &work);
void appendSafetySections(const TEST_REC &record, SafetySectionFiller fill, ReportLines &lines);

// Fills the work area for one section from the template; 1 when the section is shown, else 0.
int generate_safety_form(const TEST_REC &record, unsigned section, SafetyWorkArea &work, SafetyFormTemplate form,
                         int formLines);
void erase_form_lines(SafetyWorkArea &work, unsigned from);
// Writes text at a column of a line, clipped to the line's 53 characters; never its NUL.
void put_form_text(SafetyWorkArea &work, unsigned line, unsigned col, const std::string &text);
// Copies count template lines from first on into the work area from line toLine on.
void copy_form_lines(SafetyWorkArea &work, unsigned toLine, SafetyFormTemplate form, int formLines, int first,
                     int count);
// The part number in two digits at column 1 and a blank at column 3, when it is not 0.
void fill_in_part_no(SafetyWorkArea &work, unsigned line, unsigned partNo);
// kind 0 earth leakage, 1 touch current, 2 device leakage, 3 patient leakage (flags = the info
// word's high byte), 4 auxiliary leakage (flags = the limit word, bit 15 the switch).
void fill_in_lkg_conditions(const TEST_REC &record, unsigned kind, unsigned flags, unsigned line, SafetyWorkArea &work);
// kind 0-2: rms, dc, limit; 3: value, limit; 4: value, limit in bits 0-14; 5: value, limit.
void fill_in_lkg_values(unsigned kind, const std::uint16_t *words, unsigned line, SafetyWorkArea &work);
void fill_in_iec610_leakages(const TEST_REC &record, bool pointToPoint, SafetyWorkArea &work, SafetyFormTemplate form,
                             int formLines);
void fill_in_iec610_leakages(const TEST_REC &record, bool pointToPoint, SafetyWorkArea &work,
                             const SafetyFormLayout &layout);
// The first group (0..4) with parts whose first..last range holds the part; NO_PART_ASSIGNMENT when none.
unsigned find_part_assignment(const TEST_REC &record, unsigned part);
