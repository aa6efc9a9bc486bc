/*
 * Holds the MUP safety template of 165 lines, each 53 characters wide, and fills it one test type
 * at a time. generateSafety passes generate_safety_form to appendSafetySections as the filler for
 * each type. Every call to generate_safety_form first erases the work area. Type 0 is then filled
 * here by settings, and every other type by fill_safety_section using MUP_SAFETY_LAYOUT, which
 * gives the line where each template block starts. settings copies the settings block and writes
 * the standard, limits, autosequence, class and measurements at fixed columns. For the battery
 * standards it swaps in the three-line insulation block instead.
 */
#include "Plugins/Importbridge/Export/MupSafetyForm.h"

#include "Plugins/Reportloom/TextTables.h"

#include <string>
#include <string_view>

namespace importbridge {

// Each block starts at the line named in its comment. These starts must agree with
// MUP_SAFETY_LAYOUT below and with MUP_BATTERY_INSULATION. Dashes and blanks mark the places where
// the fill routines may write text.
constexpr char MUP_SAFETY_FORM[MUP_FORM_LINES][SAFETY_FORM_WIDTH + 1] = {
    // 0: settings (15 lines)
    "SAFETY TEST SETTINGS                                 ",
    "STANDARD:                        LIMITS: PER STANDARD",
    "AUTOSEQ.: --                      CLASS:             ",
    "                                                     ",
    "GROUND FAULT: NONE                                   ",
    "                                                     ",
    "LINE VOLTAGE TEST                                    ",
    "L1-L2: ---.-  L1-GND: ---.-  L2-GND: ---.- VOLTS RMS ",
    "                                                     ",
    "LOAD CURRENT: --.-- AMPS RMS                         ",
    "                                                     ",
    "INSULATION RESISTANCE TEST                           ",
    "                       VALUE  LIMIT  UNITS           ",
    "L1/L2 TO GROUND:       ---.-  ---.- MEGOHMS          ",
    "APPLIED PTS TO GROUND: ---.-  ---.- MEGOHMS          ",
    // 15: insulation of the battery standards (3 lines)
    "INSULATION RESISTANCE TEST                           ",
    "                       VALUE  LIMIT   UNITS          ",
    "APPLIED PTS TO GROUND: ---.-  ---.- MEGOHMS          ",
    // 18: protective earth (16 lines)
    "PROTECTIVE EARTH TEST                                ",
    "LIMIT:   -.--- OHMS            MULTIPLE PE TEST: NO  ",
    "OFFSET:  -.--- OHMS              LINE CORD TEST: NO  ",
    "CURRENT: +/-1A DC                POINT TO POINT: NO  ",
    "                                NUMBER OF TESTS:     ",
    "TEST TYPE--------VALUE---                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    "               -.--- OHMS                            ",
    // 34: earth leakage and touch current (15 lines)
    "EARTH LEAKAGE TEST                                   ",
    "----TEST CONDITION----- (uArms) (uAdc) LIMIT         ",
    "NP:NC         (---/---)      -      -    ---         ",
    "NP:SF L2O     (---/---)      -      -    ---         ",
    "RP:NC         (---/---)      -      -    ---         ",
    "RP:SF L2O     (---/---)      -      -    ---         ",
    "                                                     ",
    "TOUCH CURRENT TEST                                   ",
    "----TEST CONDITION----- (uArms) (uAdc) LIMIT         ",
    "NP:NC     (---/---/---)      -      -    ---         ",
    "NP:SF L2O (---/---/---)      -      -    ---         ",
    "NP:SF EO  (---/---/---)      -      -    ---         ",
    "RP:NC     (---/---/---)      -      -    ---         ",
    "RP:SF L2O (---/---/---)      -      -    ---         ",
    "RP:SF EO  (---/---/---)      -      -    ---         ",
    // 49: risk current titles (2 lines)
    "RISK CURRENT TEST - EARTH                            ",
    "RISK CURRENT TEST - ENCLOSURE                        ",
    // 51: device leakage, direct method (4 lines)
    "DEVICE LEAKAGE TEST                                  ",
    "---TEST CONDITION----   (uArms) (uAdc) LIMIT         ",
    "NP:SF EO     (ON/---)        -      -    ---         ",
    "RP:SF EO     (ON/---)        -      -    ---         ",
    // 55: device leakage, alternative method (3 lines)
    "DEVICE LEAKAGE TEST                                  ",
    "---TEST CONDITION---    (uArms) (uAdc) LIMIT         ",
    "ALTERNATIVE METHOD           -      -    ---         ",
    // 58: enclosure leakage (17 lines)
    "ENCLOSURE LEAKAGE TEST (uArms):                      ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "NP:NC         (ON)       -     ---                   ",
    "NP:SF L2O     (ON)       -     ---                   ",
    "NP:SF EO      (ON)       -     ---                   ",
    "RP:NC         (ON)       -     ---                   ",
    "RP:SF L2O     (ON)       -     ---                   ",
    "RP:SF EO      (ON)       -     ---                   ",
    "                                                     ",
    "ENCLOSURE LEAKAGE TEST (uAdc):                       ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "NP:NC         (ON)       -     ---                   ",
    "NP:SF L2O     (ON)       -     ---                   ",
    "NP:SF EO      (ON)       -     ---                   ",
    "RP:NC         (ON)       -     ---                   ",
    "RP:SF L2O     (ON)       -     ---                   ",
    "RP:SF EO      (ON)       -     ---                   ",
    // 75: point-to-point titles (2 lines)
    "POINT-TO-POINT LEAKAGE TEST (uArms):                 ",
    "POINT-TO-POINT LEAKAGE TEST (uAdc):                  ",
    // 77: patient leakage, IEC layout (23 lines)
    "PATIENT LEAKAGE TEST                                 ",
    "GROUP:             NO. AP: --    TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ",
    " --   NP:NC      (---/--/---)      -    ---          ",
    " --   NP:SF MAP  (---/--/---)      -    ---          ",
    " --   NP:SF L2O  (---/--/---)      -    ---          ",
    " --   NP:SF EO   (---/--/---)      -    ---          ",
    " --   RP:NC      (---/--/---)      -    ---          ",
    " --   RP:SF MAP  (---/--/---)      -    ---          ",
    " --   RP:SF L2O  (---/--/---)      -    ---          ",
    " --   RP:SF EO   (---/--/---)      -    ---          ",
    "                                                     ",
    "   DC LEAKAGE RESULTS (uAdc):                        ",
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ",
    " --   NP:NC      (---/--/---)      -    ---          ",
    " --   NP:SF MAP  (---/--/---)      -    ---          ",
    " --   NP:SF L2O  (---/--/---)      -    ---          ",
    " --   NP:SF EO   (---/--/---)      -    ---          ",
    " --   RP:NC      (---/--/---)      -    ---          ",
    " --   RP:SF MAP  (---/--/---)      -    ---          ",
    " --   RP:SF L2O  (---/--/---)      -    ---          ",
    " --   RP:SF EO   (---/--/---)      -    ---          ",
    // 100: patient leakage, battery standards (11 lines)
    "PATIENT LEAKAGE TEST                                 ",
    "GROUP:             NO. AP: --    TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ",
    " --   --:NC      (---/--/---)      -    ---          ",
    " --   --:SF MAP  (---/--/---)      -    ---          ",
    "                                                     ",
    "   DC LEAKAGE RESULTS (uAdc):                        ",
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ",
    " --   --:NC      (---/--/---)      -    ---          ",
    " --   --:SF MAP  (---/--/---)      -    ---          ",
    // 111: patient leakage, direct method (15 lines)
    "PATIENT LEAKAGE TEST                                 ",
    "GROUP:             NO. AP: --    TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ",
    " --   NP:NC           (ON)         -    ---          ",
    " --   NP:SF MAP       (ON)         -    ---          ",
    " --   RP:NC           (ON)         -    ---          ",
    " --   RP:SF MAP       (ON)         -    ---          ",
    "                                                     ",
    "DC LEAKAGE RESULTS (uAdc):                           ",
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ",
    " --   NP:NC           (ON)         -    ---          ",
    " --   NP:SF MAP       (ON)         -    ---          ",
    " --   RP:NC           (ON)         -    ---          ",
    " --   RP:SF MAP       (ON)         -    ---          ",
    // 126: patient leakage, alternative method (9 lines)
    "PATIENT LEAKAGE TEST                                 ",
    "GROUP:             NO. AP: --    TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ",
    " --    ALTERNATIVE METHOD          -    ---          ",
    "                                                     ",
    "   DC LEAKAGE RESULTS (uAdc):                        ",
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ",
    " --    ALTERNATIVE METHOD          -    ---          ",
    // 135: auxiliary leakage, IEC layout (19 lines)
    "AUXILIARY LEAKAGE TEST                               ",
    "PART:                            TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "NP:NC        (---)       -     ---                   ",
    "NP:SF L2O    (---)       -     ---                   ",
    "NP:SF EO     (---)       -     ---                   ",
    "RP:NC        (---)       -     ---                   ",
    "RP:SF L2O    (---)       -     ---                   ",
    "RP:SF EO     (---)       -     ---                   ",
    "                                                     ",
    "   DC LEAKAGE RESULTS (uAdc):                        ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "NP:NC        (---)       -     ---                   ",
    "NP:SF L2O    (---)       -     ---                   ",
    "NP:SF EO     (---)       -     ---                   ",
    "RP:NC        (---)       -     ---                   ",
    "RP:SF L2O    (---)       -     ---                   ",
    "RP:SF EO     (---)       -     ---                   ",
    // 154: auxiliary leakage, other standards (11 lines)
    "AUXILIARY LEAKAGE TEST                               ",
    "PART:                            TYPE:               ",
    "AC LEAKAGE RESULTS (uArms):                          ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "--:NC        (---)       -     ---                   ",
    "--:SF MIO    (---)       -     ---                   ",
    "                                                     ",
    "   DC LEAKAGE RESULTS (uAdc):                        ",
    "--TEST CONDITION--   VALUE   LIMIT                   ",
    "--:NC        (---)       -     ---                   ",
    "--:SF MIO    (---)       -     ---                   ",
};

namespace {

// Runs at compile time for the static_assert below. string_view stops at the first NUL, so any
// line shorter than 53 characters fails the build.
constexpr bool everyLineIsFull()
{
    for (const auto &line : MUP_SAFETY_FORM)
        if (std::string_view(line).size() != SAFETY_FORM_WIDTH)
            return false;
    return true;
}
static_assert(everyLineIsFull(), "every line of the MUP form is 53 characters wide");

// Only standard 8, IEC61010, is named; settings drops its applied-parts insulation line.
enum Standard : unsigned { IEC61010 = 8 };

// Standards 4 to 7 are the battery standards: they get the three-line insulation block and none of
// the mains measurements.
bool isBattery(unsigned standard)
{
    return standard >= 4 && standard <= 7;
}

std::string decimal(unsigned value, unsigned kind)
{
    return decimalText(value, kind);
}

std::string twoDigits(unsigned value)
{
    // The std::string is built from the four-byte buffer up to its first NUL.
    char text[4];
    byte_to_2digits(value, text);
    return text;
}

std::string verdict(bool failed)
{
    // Entry 0 of the verdict names is used for a pass and entry 1 for a failure.
    return TESTREC_VERDICT_NAMES[failed ? 1 : 0];
}

// A value line of the insulation test: value, and with a limit the limit and the verdict.
void insulation(SafetyWorkArea &work, unsigned line, std::uint16_t value, std::uint16_t limit)
{
    // A value that was not measured leaves the line's template text as it is.
    if (value == NOT_MEASURED)
        return;
    put_form_text(work, line, 22, decimal(value, 0));
    // A zero limit writes the value alone, with no limit and no verdict. The test fails when the
    // value is below its limit: value 15 with limit 20 writes the failing verdict name.
    if (limit != 0) {
        put_form_text(work, line, 29, decimal(limit, 0));
        put_form_text(work, line, 45, verdict(value < limit));
    }
}

int settings(const TEST_REC &r, SafetyWorkArea &work)
{
    copy_form_lines(work, 0, MUP_SAFETY_FORM, MUP_FORM_LINES, 0, 15);
    put_form_text(work, 1, 10, tableText(TESTREC_STANDARD_NAMES, r.standard, 10));
    put_form_text(work, 1, 41, tableText(TESTREC_LIMITS_NAMES, r.limits, 12));
    // An autosequence of 0 keeps the "--" of the template; any other value writes its two-digit
    // text followed by a blank.
    if (r.safetyAutoseq != 0)
        put_form_text(work, 2, 10, twoDigits(r.safetyAutoseq) + " ");
    // The class as stored, IEC61010 included: the analyzer keeps "I " or "II" there too.
    put_form_text(work, 2, 41, tableText(TESTREC_CLASS_NAMES, r.eqClass, 2));

    const bool battery = isBattery(r.standard);
    unsigned valueLine = 14;
    if (battery) {
        copy_form_lines(work, 4, MUP_SAFETY_FORM, MUP_FORM_LINES, MUP_BATTERY_INSULATION, 3);
        valueLine = 6;
    } else if (r.groundFault != 0) {
        put_form_text(work, 4, 14, verdict(true));
    }
    insulation(work, valueLine, r.insulationAp, r.insulationApLimit);
    if (battery) {
        erase_form_lines(work, 7);
        return 1;
    }
    // The three voltages are written only together, and only when L1-L2 was measured.
    if (r.voltL1L2 != NOT_MEASURED) {
        put_form_text(work, 7, 6, decimal(r.voltL1L2, 0));
        put_form_text(work, 7, 21, decimal(r.voltL1Gnd, 0));
        put_form_text(work, 7, 36, decimal(r.voltL2Gnd, 0));
    }
    if (r.loadCurrent != NOT_MEASURED)
        put_form_text(work, 9, 13, decimal(r.loadCurrent, 1));
    insulation(work, 13, r.insulationMains, r.insulationMainsLimit);
    if (r.standard == IEC61010)
        erase_form_lines(work, 14);
    // The settings always produce text, so both paths return 1.
    return 1;
}

} // namespace

// Start lines of the template blocks, in the order SafetyFormLayout declares them; each must match
// the comment heading its block in MUP_SAFETY_FORM. The last field is false for this form.
const SafetyFormLayout MUP_SAFETY_LAYOUT = {
    MUP_SAFETY_FORM, MUP_FORM_LINES,
    18,  // protective earth
    34,  // earth leakage and touch current
    49,  // risk current titles
    51,  // device leakage, direct method
    55,  // device leakage, alternative method
    58,  // enclosure leakage
    75,  // point-to-point titles
    77,  // patient leakage, IEC layout
    100, // patient leakage, battery standards
    111, // patient leakage, direct method
    126, // patient leakage, alternative method
    135, // auxiliary leakage, IEC layout
    154, // auxiliary leakage, other standards
    false,
};

int generate_safety_form(const TEST_REC &record, unsigned type, SafetyWorkArea &work)
{
    // Erases the work area before filling, so each type starts clean, without text from the type
    // filled before it.
    erase_form_lines(work, 0);
    // Type 0 is filled by this file's settings; every other type goes to the shared filler with
    // the MUP layout.
    if (type == 0)
        return settings(record, work);
    return fill_safety_section(record, type, work, MUP_SAFETY_LAYOUT);
}

void generateSafety(const TEST_REC &record, ReportLines &lines)
{
    // generate_safety_form is passed in as the filler for each type, so the shared section loop
    // builds this form's text rather than the report's.
    appendSafetySections(record, &importbridge::generate_safety_form, lines);
}

} // namespace importbridge
