#pragma once
// The fixed texts of a test report. Every entry keeps its exact width and blanks: the report is laid
// out for a fixed-pitch font, and the safety form's fields are filled in at fixed columns.
//
// Lookups by a downloaded value go through the functions at the end, which answer out-of-range
// values with the texts the report shows for them instead of reading past a table.

#include <array>
#include <string>

constexpr int ECG_SCALE_COUNT = 3;
constexpr int ECG_WAVE_COUNT = 40;
constexpr int ECG_MAX_CODE = ECG_WAVE_COUNT * ECG_SCALE_COUNT; // 120
constexpr int SEQUENCE_TYPE_COUNT = 13;
constexpr int SAFETY_STANDARD_COUNT = 9;
constexpr int SAFETY_FORM_LINES = 163;
constexpr int SAFETY_FORM_WIDTH = 53;

extern const std::array<const char *, ECG_SCALE_COUNT> TESTREC_SCALE_NAMES;
extern const std::array<const char *, ECG_WAVE_COUNT> TESTREC_WAVE_NAMES; // each 31 characters
extern const std::array<const char *, SEQUENCE_TYPE_COUNT> TESTREC_SEQUENCE_NAMES;

// The fixed-width texts of the safety form, copied into it without their NUL.
extern const std::array<const char *, SAFETY_STANDARD_COUNT> TESTREC_STANDARD_NAMES; // 10 wide
extern const std::array<const char *, 2> TESTREC_LIMITS_NAMES;                      // 12
extern const std::array<const char *, 3> TESTREC_CLASS_NAMES;                       // 2
extern const std::array<const char *, 2> TESTREC_VERDICT_NAMES;                     // 8: PASS, FAIL
extern const std::array<const char *, 2> TESTREC_PE_TEST_TYPE_NAMES;                // 14
extern const std::array<const char *, 2> TESTREC_SWITCH_NAMES;                      // 3: OFF, ON
extern const std::array<const char *, 2> TESTREC_AP_STATE_NAMES;                    // 3: APO, APE
extern const std::array<const char *, 3> TESTREC_THIRD_CONDITION_NAMES;             // 3
extern const char *const TESTREC_SF;                                                // "SF"
extern const char *const TESTREC_ME;                                                // "ME"
extern const char *const TESTREC_YES;                                               // "YES"
extern const std::array<const char *, 3> TESTREC_AP_TYPE_NAMES;                     // 14
extern const char *const TESTREC_PE_CURRENT_25A;                                    // "25A AC  "

// 163 lines of 53 characters, each in a 54-byte slot ending in NUL.
extern const char TESTREC_SAFETY_FORM[SAFETY_FORM_LINES][SAFETY_FORM_WIDTH + 1];

// The waveform name of an ECG code, 31 characters: for 1..120 the table's; above, "Unknown
// waveform (code n)" padded to 31. Code 0 is no step and gives an empty text.
std::string ecgWaveName(int code);
// The scale of an ECG code ("5 characters"); blanks for a code outside 1..120.
std::string ecgScaleName(int code);
// The name of a procedure type; "Unknown (type n)" above 12.
std::string sequenceName(int type);
// A fixed-width entry of a table, or blanks of the table's width for an index past it.
template <std::size_t N>
std::string tableText(const std::array<const char *, N> &table, int index, int width)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? std::string(table[index]) : std::string(width, ' ');
}
