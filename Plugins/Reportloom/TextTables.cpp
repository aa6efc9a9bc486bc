/*
 * Holds the fixed text of the reports: names for ECG waveforms and scales, test sequences and
 * safety standards, short labels for limits, class, verdict, switch states and applied-part types,
 * and a fixed-width form of the safety test section. The name tables are indexed by coded fields
 * of TEST_REC, ECG_STEP and APPLIED_PART_GROUP, so an entry's position is its meaning, and
 * reordering a table changes what every report shows. Within most tables every entry has the same
 * width, padded with spaces. The three lookup functions at the end check the code before indexing
 * and return a fallback text for a code outside the table rather than reading past it.
 */
#include "Plugins/Reportloom/TextTables.h"

// Indexed by (code-1) div 40 of an ECG step code. Each name is five characters, so 1 mV and 2 mV
// carry a space on each side.
const std::array<const char *, ECG_SCALE_COUNT> TESTREC_SCALE_NAMES = {" 1mV ", " 2mV ", "0.5mV"};

// Indexed by (code-1) mod 40 of an ECG step code, so the same forty waveforms repeat at each
// scale. Every name is padded to 31 characters, the same width ecgWaveName pads its unknown-code
// text to.
const std::array<const char *, ECG_WAVE_COUNT> TESTREC_WAVE_NAMES = {
    "DC Pulse, 4 seconds            ",
    "Square Wave, 2 Hz              ",
    "Triangle Wave, 2 Hz            ",
    "Havertriangle, 10 msec, 60BPM  ",
    "Havertriangle, 25 msec, 60BPM  ",
    "Havertriangle, 40 msec, 60BPM  ",
    "Havertriangle, 100 msec, 60BPM ",
    "Havertriangle, 200 msec, 60BPM ",
    "Sine Wave, 0.5 Hz              ",
    "Sine Wave, 10 Hz               ",
    "Sine Wave, 20 Hz               ",
    "Sine Wave, 40 Hz               ",
    "Sine Wave, 50 Hz               ",
    "Sine Wave, 60 Hz               ",
    "Sine Wave, 70  Hz              ",
    "Sine Wave, 100 Hz              ",
    "ECG, 30 BPM                    ",
    "ECG, 60 BPM                    ",
    "ECG, 90 BPM                    ",
    "ECG, 120 BPM                   ",
    "ECG, 150 BPM                   ",
    "ECG, 180 BPM                   ",
    "ECG, 240 BPM                   ",
    "ECG, 300 BPM                   ",
    "Second Deg A-V Block (blk II)  ",
    "Prem Atrial Contraction (PAC)  ",
    "Right Bundle Branch Blk (RBBB) ",
    "Prem Ventric Contraction (PVC) ",
    "R-on-T PVC (RonT)              ",
    "Multifocal PVC (mfPVC)         ",
    "Run of 5 PVC (Run5)            ",
    "Bigeminy (BGEM)                ",
    "Atrial Fibrillation (AFIB)     ",
    "Asystole (ASYS)                ",
    "Supraventric Tachycardia (SVT) ",
    "Polymorph VTach 140BPM (PVT140)",
    "Monomorph VTach 160BPM (MVT160)",
    "Ventricular Fibrillation (VFIB)",
    "Missed Beat at 80 BPM (MB80)   ",
    "Missed Beat at 120 BPM (MB120) ",
};

// Indexed by TEST_REC::procType through sequenceName. These names are not padded, so their lengths
// differ.
const std::array<const char *, SEQUENCE_TYPE_COUNT> TESTREC_SEQUENCE_NAMES = {
    "Test Procedure",
    "General Inspection",
    "User Tester #1 Sequence",
    "User Tester #2 Sequence",
    "User Tester #3 Sequence",
    "User Tester #4 Sequence",
    "User Tester #5 Sequence",
    "Pulse Ox Tester Sequence",
    "IV Pump Tester Sequence",
    "Defib Tester Sequence",
    "ESU Tester Sequence",
    "NIBP Tester Sequence",
    "Pacer Tester Sequence",
};

// Indexed by TEST_REC::standard. Standards 0, 1, 4 and 5 read the IEC60601 leakage layout, 2, 3, 6
// and 7 the VDE0751 layout, and 8 the IEC61010 layout. Each name is ten characters.
const std::array<const char *, SAFETY_STANDARD_COUNT> TESTREC_STANDARD_NAMES = {
    "IEC60601  ", "AAMI-ES1  ", "VDE0751   ", "IEC62353  ", "IEC601-BAT",
    "AAMI-BAT  ", "VDE-BAT   ", "IEC353-BAT", "IEC61010  ",
};
// Indexed by TEST_REC::limits: 0 per standard, 1 user-defined. Both entries are twelve characters.
const std::array<const char *, 2> TESTREC_LIMITS_NAMES = {"PER STANDARD", "USER-DEFINED"};
const std::array<const char *, 3> TESTREC_CLASS_NAMES = {"I ", "II", "--"};
// Eight characters each: index 0 is the pass text, index 1 the fail text.
const std::array<const char *, 2> TESTREC_VERDICT_NAMES = {"PASS    ", "FAIL    "};
// Both entries are fourteen characters wide.
const std::array<const char *, 2> TESTREC_PE_TEST_TYPE_NAMES = {"LINE CORD     ", "POINT-TO-PT   "};
// Three characters each, so ON carries a trailing space to match OFF.
const std::array<const char *, 2> TESTREC_SWITCH_NAMES = {"OFF", "ON "};
// Three characters each, the same width as the switch names.
const std::array<const char *, 2> TESTREC_AP_STATE_NAMES = {"APO", "APE"};
// Three characters each; index 0 is the dashed no-condition text.
const std::array<const char *, 3> TESTREC_THIRD_CONDITION_NAMES = {"---", "MIO", "IOE"};
const char *const TESTREC_SF = "SF";
const char *const TESTREC_ME = "ME";
const char *const TESTREC_YES = "YES";
// Indexed by APPLIED_PART_GROUP::type: 0 B, 1 BF, 2 CF. Each entry is padded to fourteen
// characters.
const std::array<const char *, 3> TESTREC_AP_TYPE_NAMES = {"B NON-ISOLATED", "BF ISOLATED   ", "CF ISOLATED   "};
// The text for a protective-earth current of 25 A AC (peCurrent 25), padded to eight characters.
const char *const TESTREC_PE_CURRENT_25A = "25A AC  ";

// A fixed-width template of the safety test section, one row per element. Every row is 53
// characters, so SAFETY_FORM_WIDTH must be at least 53 for the initializers to fit. Rows pair
// fixed captions with dash patterns in the shape of each reading: ---.- for the tenths values of
// line voltage and insulation, -.--- OHMS for the PE values held in milliohms, and --.-- AMPS for
// the load current in hundredths. Some captions, such as the DEVICE ID blocks, come in several
// variants with different condition lists. The trailing comments give each row's index, and
// inserting or deleting a row shifts every later index.
const char TESTREC_SAFETY_FORM[SAFETY_FORM_LINES][SAFETY_FORM_WIDTH + 1] = {
    "******************** SAFETY TEST ********************", // 0
    "STANDARD:                        LIMITS: PER STANDARD", // 1
    "AUTOSEQ.: --                      CLASS:             ", // 2
    "                                                     ", // 3
    "     GROUND FAULT: NONE                              ", // 4
    "                                                     ", // 5
    "     LINE VOLTAGE: L1-L2  L1-GND  L2-GND             ", // 6
    "                   ---.-   ---.-   ---.- VOLTS RMS   ", // 7
    "                                                     ", // 8
    "     LOAD CURRENT: --.-- AMPS RMS                    ", // 9
    "                                                     ", // 10
    "INSULATION RESISTANCE     LIMIT   UNITS              ", // 11
    "     L1/L2 TO GND: ---.-  ---.-  MEGOHMS             ", // 12
    "        AP TO GND: ---.-  ---.-  MEGOHMS             ", // 13
    "INSULATION RESISTANCE     LIMIT   UNITS              ", // 14
    "        AP TO GND: ---.-  ---.-  MEGOHMS             ", // 15
    "--------------- PROTECTIVE EARTH TEST ---------------", // 16
    "LIMIT:   -.--- OHMS            MULTIPLE PE TEST: NO  ", // 17
    "OFFSET:  -.--- OHMS              LINE CORD TEST: NO  ", // 18
    "CURRENT: +/-1A DC                POINT TO POINT: NO  ", // 19
    "                                NUMBER OF TESTS:     ", // 20
    "TEST TYPE--------VALUE---                            ", // 21
    "               -.--- OHMS                            ", // 22
    "               -.--- OHMS                            ", // 23
    "               -.--- OHMS                            ", // 24
    "               -.--- OHMS                            ", // 25
    "               -.--- OHMS                            ", // 26
    "               -.--- OHMS                            ", // 27
    "               -.--- OHMS                            ", // 28
    "               -.--- OHMS                            ", // 29
    "               -.--- OHMS                            ", // 30
    "               -.--- OHMS                            ", // 31
    "------------------- EARTH LEAKAGE -------------------", // 32
    "----TEST CONDITION----- (uArms) (uAdc) LIMIT         ", // 33
    "NP:NC         (---/---)      -      -    ---         ", // 34
    "NP:SF L2O     (---/---)      -      -    ---         ", // 35
    "RP:NC         (---/---)      -      -    ---         ", // 36
    "RP:SF L2O     (---/---)      -      -    ---         ", // 37
    "                                                     ", // 38
    "------------------- TOUCH CURRENT -------------------", // 39
    "----TEST CONDITION----- (uArms) (uAdc) LIMIT         ", // 40
    "NP:NC     (---/---/---)      -      -    ---         ", // 41
    "NP:SF L2O (---/---/---)      -      -    ---         ", // 42
    "NP:SF EO  (---/---/---)      -      -    ---         ", // 43
    "RP:NC     (---/---/---)      -      -    ---         ", // 44
    "RP:SF L2O (---/---/---)      -      -    ---         ", // 45
    "RP:SF EO  (---/---/---)      -      -    ---         ", // 46
    "---------------- EARTH RISK CURRENT -----------------", // 47
    "-------------- ENCLOSURE RISK CURRENT ---------------", // 48
    "------------------ DEVICE LEAKAGE -------------------", // 49
    "---TEST CONDITION----   (uArms) (uAdc) LIMIT         ", // 50
    "NP:SF EO     (ON/---)        -      -    ---         ", // 51
    "RP:SF EO     (ON/---)        -      -    ---         ", // 52
    "------------------ DEVICE LEAKAGE -------------------", // 53
    "---TEST CONDITION---    (uArms) (uAdc) LIMIT         ", // 54
    "ALTERNATIVE METHOD           -      -    ---         ", // 55
    "------------- ENCLOSURE LEAKAGE (uArms) -------------", // 56
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 57
    "NP:NC         (ON)       -     ---                   ", // 58
    "NP:SF L2O     (ON)       -     ---                   ", // 59
    "NP:SF EO      (ON)       -     ---                   ", // 60
    "RP:NC         (ON)       -     ---                   ", // 61
    "RP:SF L2O     (ON)       -     ---                   ", // 62
    "RP:SF EO      (ON)       -     ---                   ", // 63
    "                                                     ", // 64
    "------------- ENCLOSURE LEAKAGE (uAdc) --------------", // 65
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 66
    "NP:NC         (ON)       -     ---                   ", // 67
    "NP:SF L2O     (ON)       -     ---                   ", // 68
    "NP:SF EO      (ON)       -     ---                   ", // 69
    "RP:NC         (ON)       -     ---                   ", // 70
    "RP:SF L2O     (ON)       -     ---                   ", // 71
    "RP:SF EO      (ON)       -     ---                   ", // 72
    "----------- POINT-TO-POINT LEAKAGE (uArms) ----------", // 73
    "----------- POINT-TO-POINT LEAKAGE (uAdc) -----------", // 74
    "----------- DEVICE ID:                   ------------", // 75
    "GROUP:             NO. AP: --    TYPE:               ", // 76
    "             --PATIENT LEAKAGE (uArms)--             ", // 77
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ", // 78
    " --   NP:NC      (---/--/---)      -    ---          ", // 79
    " --   NP:SF MAP  (---/--/---)      -    ---          ", // 80
    " --   NP:SF L2O  (---/--/---)      -    ---          ", // 81
    " --   NP:SF EO   (---/--/---)      -    ---          ", // 82
    " --   RP:NC      (---/--/---)      -    ---          ", // 83
    " --   RP:SF MAP  (---/--/---)      -    ---          ", // 84
    " --   RP:SF L2O  (---/--/---)      -    ---          ", // 85
    " --   RP:SF EO   (---/--/---)      -    ---          ", // 86
    "                                                     ", // 87
    "             --PATIENT LEAKAGE (uAdc)---             ", // 88
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ", // 89
    " --   NP:NC      (---/--/---)      -    ---          ", // 90
    " --   NP:SF MAP  (---/--/---)      -    ---          ", // 91
    " --   NP:SF L2O  (---/--/---)      -    ---          ", // 92
    " --   NP:SF EO   (---/--/---)      -    ---          ", // 93
    " --   RP:NC      (---/--/---)      -    ---          ", // 94
    " --   RP:SF MAP  (---/--/---)      -    ---          ", // 95
    " --   RP:SF L2O  (---/--/---)      -    ---          ", // 96
    " --   RP:SF EO   (---/--/---)      -    ---          ", // 97
    "----------- DEVICE ID:                   ------------", // 98
    "GROUP:             NO. AP: --    TYPE:               ", // 99
    "             --PATIENT LEAKAGE (uArms)--             ", // 100
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ", // 101
    " --   --:NC      (---/--/---)      -    ---          ", // 102
    " --   --:SF MAP  (---/--/---)      -    ---          ", // 103
    "                                                     ", // 104
    "             --PATIENT LEAKAGE (uAdc)---             ", // 105
    "-AP-  ----TEST CONDITION-----  VALUE  LIMIT          ", // 106
    " --   --:NC      (---/--/---)      -    ---          ", // 107
    " --   --:SF MAP  (---/--/---)      -    ---          ", // 108
    "----------- DEVICE ID:                   ------------", // 109
    "GROUP:             NO. AP: --    TYPE:               ", // 110
    "             --PATIENT LEAKAGE (uArms)--             ", // 111
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ", // 112
    " --   NP:NC           (ON)         -    ---          ", // 113
    " --   NP:SF MAP       (ON)         -    ---          ", // 114
    " --   RP:NC           (ON)         -    ---          ", // 115
    " --   RP:SF MAP       (ON)         -    ---          ", // 116
    "                                                     ", // 117
    "             --PATIENT LEAKAGE (uAdc)---             ", // 118
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ", // 119
    " --   NP:NC           (ON)         -    ---          ", // 120
    " --   NP:SF MAP       (ON)         -    ---          ", // 121
    " --   RP:NC           (ON)         -    ---          ", // 122
    " --   RP:SF MAP       (ON)         -    ---          ", // 123
    "----------- DEVICE ID:                   ------------", // 124
    "GROUP:             NO. AP: --    TYPE:               ", // 125
    "             --PATIENT LEAKAGE (uArms)--             ", // 126
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ", // 127
    " --    ALTERNATIVE METHOD          -    ---          ", // 128
    "                                                     ", // 129
    "             --PATIENT LEAKAGE (uAdc)---             ", // 130
    "-AP-  ---TEST CONDITION---     VALUE  LIMIT          ", // 131
    " --    ALTERNATIVE METHOD          -    ---          ", // 132
    "----------- DEVICE ID:                   ------------", // 133
    "PART:                            TYPE:               ", // 134
    "            --AUXILIARY LEAKAGE (uArms)--            ", // 135
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 136
    "NP:NC        (---)       -     ---                   ", // 137
    "NP:SF L2O    (---)       -     ---                   ", // 138
    "NP:SF EO     (---)       -     ---                   ", // 139
    "RP:NC        (---)       -     ---                   ", // 140
    "RP:SF L2O    (---)       -     ---                   ", // 141
    "RP:SF EO     (---)       -     ---                   ", // 142
    "                                                     ", // 143
    "            --AUXILIARY LEAKAGE (uAdc)---            ", // 144
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 145
    "NP:NC        (---)       -     ---                   ", // 146
    "NP:SF L2O    (---)       -     ---                   ", // 147
    "NP:SF EO     (---)       -     ---                   ", // 148
    "RP:NC        (---)       -     ---                   ", // 149
    "RP:SF L2O    (---)       -     ---                   ", // 150
    "RP:SF EO     (---)       -     ---                   ", // 151
    "----------- DEVICE ID:                   ------------", // 152
    "PART:                            TYPE:               ", // 153
    "            --AUXILIARY LEAKAGE (uArms)--            ", // 154
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 155
    "--:NC        (---)       -     ---                   ", // 156
    "--:SF MIO    (---)       -     ---                   ", // 157
    "                                                     ", // 158
    "            --AUXILIARY LEAKAGE (uAdc)---            ", // 159
    "--TEST CONDITION--   VALUE   LIMIT                   ", // 160
    "--:NC        (---)       -     ---                   ", // 161
    "--:SF MIO    (---)       -     ---                   ", // 162
};

namespace {

// Pads text on the right with spaces up to width. A longer text comes back whole, never cut, so
// the result can be wider than width.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

// Maps an ECG step code to its waveform name. A code of 0 or less gives an empty string, a code
// above ECG_MAX_CODE gives an unknown-waveform text, and any other code indexes the forty names.
// For example, code 45 gives (45-1) mod 40 = 4, the fifth name, Havertriangle 25 msec.
std::string ecgWaveName(int code)
{
    // Zero marks an unused step slot in ECG_STEP, so there is no name to give.
    if (code <= 0)
        return {};
    // For code 200, "Unknown waveform (code 200)" is 27 characters, and four spaces bring it to
    // 31, the width of the table's names.
    if (code > ECG_MAX_CODE)
        return padded("Unknown waveform (code " + std::to_string(code) + ")", 31);
    // The mod wraps each scale's block of codes onto the same names. Code 40 gives index 39, the
    // last name, and code 41 gives index 0, DC Pulse, at the next scale.
    return TESTREC_WAVE_NAMES[(code - 1) % ECG_WAVE_COUNT];
}

// Maps an ECG step code to its scale name by (code-1) div 40. Codes 1..40 give 1 mV, 41..80 give 2
// mV and 81..120 give 0.5 mV, so code 45 gives 44 div 40 = 1, " 2mV ".
std::string ecgScaleName(int code)
{
    // Both an empty slot and an unknown code give five spaces, the width of every scale name. Here
    // ecgWaveName differs: it returns an empty string for code 0.
    if (code <= 0 || code > ECG_MAX_CODE)
        return std::string(5, ' ');
    // Code 40 gives 39 div 40 = 0 (" 1mV "), while code 41 gives 40 div 40 = 1 (" 2mV ").
    return TESTREC_SCALE_NAMES[(code - 1) / ECG_WAVE_COUNT];
}

// Maps TEST_REC::procType to its sequence name. A type outside the table, for example 20, gives
// "Unknown (type 20)", which is unpadded like the table's names.
std::string sequenceName(int type)
{
    // The negative check is needed because type is a plain int, even though procType is unsigned.
    if (type < 0 || type >= SEQUENCE_TYPE_COUNT)
        return "Unknown (type " + std::to_string(type) + ")";
    return TESTREC_SEQUENCE_NAMES[type];
}
